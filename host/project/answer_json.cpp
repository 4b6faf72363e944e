/*
 * Builds a JSON value as a tree and writes it as text by recursion, each level two spaces deeper.
 * Members keep the order of adding, because an object's keys and values sit in parallel lists.
 */
#include "host/project/answer_json.h"

#include "host/project/menu_json.h"

JsonValue& JsonValue::add(const QString& key, JsonValue value)
{
    // Both lists grow together, so index i pairs a key with its value. Keys are not compared: one
    // added twice is written twice.
    m_keys << key;
    m_values.push_back(std::move(value));
    return *this;
}

JsonValue& JsonValue::append(JsonValue value)
{
    m_values.push_back(std::move(value));
    return *this;
}

QByteArray JsonValue::text() const
{
    QByteArray out;
    write(out, 0);
    return out + '\n';
}

void JsonValue::write(QByteArray& out, int indent) const
{
    switch (m_kind) {
    case Kind::null:
        out += "null";
        return;
    case Kind::string:
        AppendJsonString(out, m_text);
        return;
    case Kind::number:
        out += QByteArray::number(static_cast<qlonglong>(m_number));
        return;
    case Kind::decimal:
        out += m_text.toLatin1();
        return;
    case Kind::boolean:
        out += m_number ? "true" : "false";
        return;
    case Kind::object:
    case Kind::array:
        break;
    }
    const bool object = m_kind == Kind::object;
    if (m_values.empty()) {
        out += object ? "{}" : "[]";
        return;
    }
    out += object ? "{\n" : "[\n";
    // The opening bracket continues the caller's line, so only members and the closing bracket are
    // indented: at indent 2, members start after 4 spaces and the bracket after 2.
    const QByteArray inner(indent + 2, ' ');
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        out += inner;
        if (object) {
            AppendJsonString(out, m_keys[static_cast<qsizetype>(i)]);
            out += ": ";
        }
        m_values[i].write(out, indent + 2);
        out += i + 1 < m_values.size() ? ",\n" : "\n";
    }
    out += QByteArray(indent, ' ') + (object ? '}' : ']');
}

JsonValue JsonAnswer(const char* name, int version)
{
    JsonValue answer = JsonValue::Object();
    answer.add(QLatin1String(name), version);
    return answer;
}

JsonValue JsonValue::Decimal(double value, int places)
{
    // Rounded here and kept as text, so trailing zeros stay: 2.5 with two places is written 2.50,
    // without quotes.
    JsonValue v(Kind::decimal);
    v.m_text = QString::number(value, 'f', places);
    return v;
}
