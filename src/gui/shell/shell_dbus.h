// The scripting commands (shell_script) on the session bus: the service
// "org.orvel.Orvel" with the object "/org/orvel/Orvel", whose interface
// "org.orvel.Orvel1" has one method per command, its direct parameter first
// and its named arguments after it in their order (a trailing named
// argument may be left out and takes its default). A failed command
// answers the error "org.orvel.Orvel1.ScriptError" with the message
// "<number> <answer> <text>"; "none" is an empty variant array. Calls from
// a process of another user are refused.
#pragma once
#include <QString>
#include <QVariant>

constexpr const char* SHELL_DBUS_SERVICE = "org.orvel.Orvel";
constexpr const char* SHELL_DBUS_PATH = "/org/orvel/Orvel";
constexpr const char* SHELL_DBUS_INTERFACE = "org.orvel.Orvel1";
constexpr const char* SHELL_DBUS_ERROR = "org.orvel.Orvel1.ScriptError";

// Offers the service on the session bus, once the application exists;
// false (and nothing offered) when there is no session bus or another
// program holds the name.
bool shell_dbus_start();

// Runs the command-line calls held behind a typed line or a running
// command once the engine is free for them (at its prompt, the line gone);
// answers a DoCommand held past its limit busy, never to run (a queued
// one is queued then). Called before each of the engine's pumps.
void shell_dbus_run_held();

// An answer as the error message shows it: a number as it reads back
// exactly, a missing value as ".", ".a" ..., a text in double quotes, a
// list in braces (none is "{}").
QString shell_dbus_answer_text(const QVariant& v);
