// A plain ODBC client, the anchor of the ODBC refresh: the driver manager's API alone, every column
// bound as wide text in blocks of rows.
#pragma once

#include <cstddef>
#include <string>

namespace benchsupport {

class PlainOdbcClient
{
public:
    PlainOdbcClient() = default;
    ~PlainOdbcClient();
    PlainOdbcClient(const PlainOdbcClient&) = delete;
    PlainOdbcClient& operator=(const PlainOdbcClient&) = delete;

    // Connects with an ODBC connection string; false with error() set when it cannot.
    bool connect(const std::u16string& connection);
    // Runs sql and fetches all its rows; their count, or -1 with error() set.
    long long fetchAll(const std::u16string& sql);
    // The rows of the last block size, as chosen for the last query.
    std::size_t blockRows() const { return m_blockRows; }
    const std::string& error() const { return m_error; }

private:
    void failFrom(short handleType, void* handle, const char* step);

    void* m_env = nullptr;
    void* m_dbc = nullptr;
    bool m_connected = false;
    std::size_t m_blockRows = 0;
    std::string m_error;
};

} // namespace benchsupport
