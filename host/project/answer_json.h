// The answers of --json (info, links, font list, check): one JSON object per run, its keys in the
// order they are added, written with two-space indents and a final line end. The shapes are
// described in docs/answers-json.md.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class JsonValue {
public:
    JsonValue() = default; // null
    JsonValue(const QString& text) : m_kind(Kind::string), m_text(text) {}
    JsonValue(const char* text) : JsonValue(QString::fromUtf8(text)) {}
    JsonValue(std::int64_t number) : m_kind(Kind::number), m_number(number) {}
    JsonValue(int number) : JsonValue(static_cast<std::int64_t>(number)) {}
    JsonValue(bool flag) : m_kind(Kind::boolean), m_number(flag ? 1 : 0) {}
    // A number with a fraction, written with the given places ("2.61").
    static JsonValue Decimal(double value, int places);
    static JsonValue Object() { return JsonValue(Kind::object); }
    static JsonValue Array() { return JsonValue(Kind::array); }

    // A member of an object, after those added before it.
    JsonValue& add(const QString& key, JsonValue value);
    // An element of an array.
    JsonValue& append(JsonValue value);

    QByteArray text() const;

private:
    enum class Kind { null, string, number, decimal, boolean, object, array };
    explicit JsonValue(Kind kind) : m_kind(kind) {}
    void write(QByteArray& out, int indent) const;

    Kind m_kind = Kind::null;
    QString m_text;
    std::int64_t m_number = 0;
    QStringList m_keys;              // of an object
    std::vector<JsonValue> m_values; // of an object or an array
};

// The answer's first member: "qnhostInfo": 1 names the answer and the version of its shape.
JsonValue JsonAnswer(const char* name, int version = 1);
