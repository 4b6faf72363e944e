// How the command table ties each argument and option to its typed field of the command's
// arguments (host/cli/command_args.h), ripgrep's habit: the entry names the field, and the
// parser writes the value there through the entry. The templates check at compile time that
// every field of an entry belongs to the command's own struct and that its body takes that
// struct; a part checks the struct again, by name, when it runs a command (RunCommand).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

#include "host/base/session_args.h"
#include "host/cli/command_table.h"

namespace command_fields {

inline bool Convert(const QString& text, const char*, QString& into)
{
    into = text;
    return true;
}

inline bool Convert(const QString&, const char*, bool& into)
{
    into = true; // a flag
    return true;
}

inline bool Convert(const QString& text, const char*, int& into)
{
    bool ok = false;
    into = text.toInt(&ok);
    return ok;
}

// One of the choices "a|b|c", as the enum's value of the same place.
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
bool Convert(const QString& text, const char* choices, E& into)
{
    const int at = QString::fromLatin1(choices).split('|').indexOf(text);
    if (at < 0)
        return false;
    into = static_cast<E>(at);
    return true;
}

template <class T> bool Convert(const QString& text, const char* choices, std::optional<T>& into)
{
    T value{};
    if (!Convert(text, choices, value))
        return false;
    into = std::move(value);
    return true;
}

template <class Member> struct FieldOf;
template <class Args, class T> struct FieldOf<T Args::*> {
    using Owner = Args;
};

template <auto field> bool Store(SessionArgs& into, const QString& text, const char* valueName)
{
    using Owner = typename FieldOf<decltype(field)>::Owner;
    static_assert(std::is_base_of_v<SessionArgs, Owner>, "a command's arguments extend SessionArgs");
    return Convert(text, valueName, static_cast<Owner&>(into).*field);
}

template <class Body> struct BodyOf;
template <class Args> struct BodyOf<int (*)(const Args&)> {
    using ArgsType = Args;
};

template <auto body> int RunAs(const SessionArgs& args)
{
    return body(static_cast<const typename BodyOf<decltype(body)>::ArgsType&>(args));
}

template <class Args> std::shared_ptr<SessionArgs> Make() { return std::make_shared<Args>(); }

} // namespace command_fields

// An entry of the table whose value goes into a field of Args.
template <class Args> struct ArgumentOf {
    ArgumentSpec entry;
};
template <class Args> struct OptionOf {
    OptionSpec entry;
};
// A command's body, which takes Args; null for a command that runs in a part.
template <class Args> struct BodyFor {
    int (*run)(const SessionArgs&) = nullptr;
};

// The argument or option as the table writes it, its value written into field.
template <auto field> auto Arg(ArgumentSpec entry)
{
    entry.store = &command_fields::Store<field>;
    return ArgumentOf<typename command_fields::FieldOf<decltype(field)>::Owner>{entry};
}
template <auto field> auto Opt(OptionSpec entry)
{
    entry.store = &command_fields::Store<field>;
    return OptionOf<typename command_fields::FieldOf<decltype(field)>::Owner>{entry};
}

template <auto body> auto Body()
{
    return BodyFor<typename command_fields::BodyOf<decltype(body)>::ArgsType>{&command_fields::RunAs<body>};
}

template <class Args>
CommandSpec Command(const char* name, std::initializer_list<ArgumentOf<Args>> arguments,
                    std::initializer_list<OptionOf<Args>> options, const char* help, CommandNeeds needs,
                    BodyFor<Args> body, bool hidden = false, const char* part = nullptr)
{
    CommandSpec command{name, {}, {}, help, needs, body.run, hidden, part};
    for (const ArgumentOf<Args>& a : arguments)
        command.arguments.push_back(a.entry);
    for (const OptionOf<Args>& o : options)
        command.options.push_back(o.entry);
    command.makeArgs = &command_fields::Make<Args>;
    command.argsType = typeid(Args).name();
    return command;
}
