/*
 * Compiles a small filter language into a tree and tests rows against it. tokenize() splits the
 * text into names, quoted texts, numbers, comparison operators and parentheses. Parser builds And,
 * Or and Compare nodes, with AND binding tighter than OR and each comparison made of a column, an
 * operator and a literal. Columns resolve to indices at parse time against the list given to
 * parse(), so a row must list its values in that order. A comparison with a NULL cell is false for
 * every operator.
 */
#include "platform/db/RowFilter.h"

#include <QDateTime>

namespace platform::db {

struct RowFilter::Node
{
    enum Kind { And, Or, Compare } kind = Compare;
    std::shared_ptr<Node> left, right;
    // Index into the columns given to parse(); set only for Compare nodes.
    int column = -1;
    QString op;
    QString literal;
    // True when the literal was a bare number rather than quoted text; compareCell then compares
    // numerically even against a string cell.
    bool numeric = false;
};

namespace {

struct Token
{
    enum Kind { Name, Text, Number, Op, Open, Close, End } kind = End;
    QString text;
};

// ok turns false on an unclosed quote, a lone '!', an unclosed '[' or a character no rule takes;
// the last two also stop the scan.
std::vector<Token> tokenize(const QString& s, bool& ok)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    ok = true;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            tokens.push_back({c == QLatin1Char('(') ? Token::Open : Token::Close, QString(c)});
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s.at(i) == c) {
                    if (i + 1 < s.size() && s.at(i + 1) == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s.at(i++);
            }
            if (!closed)
                ok = false;
            tokens.push_back({Token::Text, text});
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
            QString op(c);
            ++i;
            // The second character is '=' after any of the four, or '>' after '<'.
            if (i < s.size()
                && (s.at(i) == QLatin1Char('=') || (c == QLatin1Char('<') && s.at(i) == QLatin1Char('>')))) {
                op += s.at(i);
                ++i;
            }
            if (op == QLatin1String("!"))
                ok = false;
            // "!=" is stored as "<>", so evaluate() needs only one spelling.
            tokens.push_back({Token::Op, op == QLatin1String("!=") ? QStringLiteral("<>") : op});
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i);
            if (end < 0) {
                ok = false;
                break;
            }
            tokens.push_back({Token::Name, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            qsizetype j = i + 1;
            while (j < s.size() && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')))
                ++j;
            tokens.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < s.size()
                   && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_') || s.at(j) == QLatin1Char('.')))
                ++j;
            tokens.push_back({Token::Name, s.mid(i, j - i)});
            i = j;
        } else {
            ok = false;
            break;
        }
    }
    // The End token lets peek() read without a bounds check, since no rule takes past it.
    tokens.push_back({Token::End, {}});
    return tokens;
}

class Parser
{
public:
    Parser(std::vector<Token> tokens, const QStringList& columns) : m_tokens(std::move(tokens)), m_columns(columns) {}

    // Tokens left over after a complete expression, as in "a = 1 b", make the whole parse fail.
    std::shared_ptr<RowFilter::Node> parseAll()
    {
        auto node = parseOr();
        if (!node || peek().kind != Token::End)
            return nullptr;
        return node;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    bool isKeyword(const char* word) const
    {
        return peek().kind == Token::Name && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // A null side, from a failed sub-parse, makes the join null so that the failure reaches
    // parseAll().
    std::shared_ptr<RowFilter::Node> join(RowFilter::Node::Kind kind, std::shared_ptr<RowFilter::Node> l,
                                          std::shared_ptr<RowFilter::Node> r)
    {
        if (!l || !r)
            return nullptr;
        auto node = std::make_shared<RowFilter::Node>();
        node->kind = kind;
        node->left = std::move(l);
        node->right = std::move(r);
        return node;
    }

    std::shared_ptr<RowFilter::Node> parseOr()
    {
        auto node = parseAnd();
        // Left-associative: "a=1 or b=2 or c=3" gives Or(Or(a,b),c).
        while (node && isKeyword("or")) {
            take();
            node = join(RowFilter::Node::Or, node, parseAnd());
        }
        return node;
    }

    std::shared_ptr<RowFilter::Node> parseAnd()
    {
        auto node = parseTerm();
        while (node && isKeyword("and")) {
            take();
            node = join(RowFilter::Node::And, node, parseTerm());
        }
        return node;
    }

    // A term is either a parenthesised expression or a name, an operator and a literal; the
    // literal must be quoted text or a number, never another column.
    std::shared_ptr<RowFilter::Node> parseTerm()
    {
        if (peek().kind == Token::Open) {
            take();
            auto node = parseOr();
            if (peek().kind != Token::Close)
                return nullptr;
            take();
            return node;
        }
        if (peek().kind != Token::Name)
            return nullptr;
        const QString name = take().text;
        if (peek().kind != Token::Op)
            return nullptr;
        auto node = std::make_shared<RowFilter::Node>();
        node->op = take().text;
        // The first column that matches case-insensitively wins, so among duplicate names the
        // earlier index is used.
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                node->column = i;
                break;
            }
        }
        // An unknown column fails the whole parse rather than matching nothing.
        if (node->column < 0 || (peek().kind != Token::Text && peek().kind != Token::Number))
            return nullptr;
        node->numeric = peek().kind == Token::Number;
        node->literal = take().text;
        return node;
    }

    std::vector<Token> m_tokens;
    const QStringList& m_columns;
    size_t m_pos = 0;
};

// Formats are tried in order on the trimmed literal and the first valid one wins; if none fits,
// the result is an invalid QDateTime.
QDateTime parseDateTime(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(text.trimmed(), QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    return {};
}

// -1, 0 or 1; nullopt when the two cannot be compared (NULL).
std::optional<int> compareCell(const QVariant& cell, const RowFilter::Node& node)
{
    if (cell.isNull())
        return std::nullopt;
    const int type = cell.metaType().id();
    // Date cells compare as date-times, a QDate as its midnight: cell 2024-03-05 against literal
    // '2024-03-05 12:00' gives -1. A literal that is no date falls through to the numeric and text
    // rules.
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        const QDateTime dt = parseDateTime(node.literal);
        const QDateTime value = type == QMetaType::QDate ? cell.toDate().startOfDay() : cell.toDateTime();
        if (dt.isValid())
            return value < dt ? -1 : (value > dt ? 1 : 0);
    }
    bool okCell = false;
    bool okLiteral = false;
    const double a = cell.toString().trimmed().toDouble(&okCell);
    const double b = node.literal.trimmed().toDouble(&okLiteral);
    // Both sides compare as doubles when both parse, unless the cell is a string and the literal
    // was quoted. String cell "10" against '9' compares as text and gives -1; against a bare 9 it
    // gives 1.
    if (okCell && okLiteral && (node.numeric || type != QMetaType::QString))
        return a < b ? -1 : (a > b ? 1 : 0);
    // Otherwise the comparison is of text, ignoring case, so 'abc' equals 'ABC'.
    const int c = cell.toString().compare(node.literal, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool evaluate(const RowFilter::Node& node, const QVariantList& row)
{
    switch (node.kind) {
    case RowFilter::Node::And:
        // && and || short-circuit, so the right side is skipped when the left side decides.
        return evaluate(*node.left, row) && evaluate(*node.right, row);
    case RowFilter::Node::Or:
        return evaluate(*node.left, row) || evaluate(*node.right, row);
    case RowFilter::Node::Compare:
        break;
    }
    // QVariantList::value gives an invalid, null QVariant for an index past the row's end, so a
    // short row fails the comparison.
    const auto c = compareCell(row.value(node.column), node);
    if (!c)
        return false;
    if (node.op == QLatin1String("="))
        return *c == 0;
    if (node.op == QLatin1String("<>"))
        return *c != 0;
    if (node.op == QLatin1String("<"))
        return *c < 0;
    if (node.op == QLatin1String(">"))
        return *c > 0;
    if (node.op == QLatin1String("<="))
        return *c <= 0;
    if (node.op == QLatin1String(">="))
        return *c >= 0;
    return false;
}

} // namespace

bool RowFilter::parse(const QString& text, const QStringList& columns)
{
    bool ok = false;
    auto tokens = tokenize(text, ok);
    // A failed tokenize returns before m_root is touched, so any earlier filter stays; a failed
    // parse sets m_root to null.
    if (!ok)
        return false;
    m_root = Parser(std::move(tokens), columns).parseAll();
    return m_root != nullptr;
}

bool RowFilter::matches(const QVariantList& row) const
{
    // With no tree, every row is rejected.
    return m_root && evaluate(*m_root, row);
}

} // namespace platform::db
