#pragma once
// The embedded engine's configuration that the programs ship next to
// themselves: a folder "firebird" beside the program file holding our
// firebird.conf (the server mode that keeps the database file sound when
// the program is killed; see the README) and what the engine reads beside
// it (messages, plug-in list, the character-set module).
#include <QString>

namespace db {

// Points the engine at <pastaPrograma>/firebird when that folder holds a
// firebird.conf and the variable FIREBIRD is not set (an administrator's
// own choice wins). Must run before the process's first database call.
// Answers the folder now in use, or an empty text when none was set here.
QString UsaConfiguracaoDoMotor(const QString& pastaPrograma);

// Ends every attachment the process still has (their transactions rolled
// back) and stops the engine, waiting at most 'prazoMs'. For a process that
// ends without unwinding (an end signal); true when the engine stopped.
bool DesligaMotor(unsigned prazoMs);

class TConexao;

// How a program ends on an end signal: 'linha' on stderr, the connection's
// own transaction rolled back and its file detached (whatever else is
// attached goes with the engine's shutdown), then the process ends with 0
// without unwinding.
[[noreturn]] void EncerraPorSinal(const QString& linha, TConexao* conexao);

} // namespace db
