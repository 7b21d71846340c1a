// The wait cursor for the lifetime of a scope.
#pragma once

namespace platform::framework {

class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    void Restore(); // shows the wait cursor again (after a message box)

private:
    bool m_active = false;
};

} // namespace platform::framework
