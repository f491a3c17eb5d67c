// pressoria-criabanco FILE [--substitui] [--sem-frases], the options in
// any order: creates a database file with the current schema, its stock
// rows and the shipped phrase library (loaded as the update tool loads it,
// so a later update finds it all). Used by the run script and the tests,
// whose template leaves the phrase library out: the phrase tests count the
// rows they make.
#include "store/criabanco.h"
#include "update_tool/atualizadorbanco.h"
#include "platform/pastas.h"
#include "store/db/banco.h"
#include "store/db/motor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {

struct TLinhaComando {
    QString arquivo;
    bool substitui = false;
    bool semFrases = false;
};

// The options in any order around the one file name; none for an unknown
// option, a missing or a second file name.
std::optional<TLinhaComando> LeLinhaComando(const QStringList& args)
{
    TLinhaComando l;
    for (const QString& a : args) {
        if (a == QLatin1String("--substitui"))
            l.substitui = true;
        else if (a == QLatin1String("--sem-frases"))
            l.semFrases = true;
        else if (a.startsWith(u'-') || !l.arquivo.isEmpty())
            return std::nullopt;
        else
            l.arquivo = a;
    }
    if (l.arquivo.isEmpty())
        return std::nullopt;
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<TLinhaComando> linha = LeLinhaComando(app.arguments().mid(1));
    if (!linha) {
        std::fprintf(stderr, "uso: pressoria-criabanco ARQUIVO [--substitui] [--sem-frases]\n");
        return 2;
    }
    db::UsaConfiguracaoDoMotor(pastas::PastaPrograma());
    const QString trava = qEnvironmentVariable("FIREBIRD_LOCK");
    if (!trava.isEmpty())
        QDir().mkpath(trava);
    const QString destino = QFileInfo(linha->arquivo).absoluteFilePath();
    if (QFile::exists(destino)) {
        if (!linha->substitui) {
            std::fprintf(stderr, "O arquivo %s já existe.\n", qPrintable(destino));
            return 1;
        }
        QFile::remove(destino);
    }
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // Built apart and moved into place, so a half-made file never stands under the real name.
    const QString temporario = destino + QStringLiteral(".novo");
    QFile::remove(temporario);
    try {
        CriaBancoPadrao(temporario, QStringLiteral(PRESSORIA_RECURSOS));
        if (!linha->semFrases) {
            db::TConexao conexao;
            conexao.Abre(temporario);
            TAtualizadorBanco(conexao, QStringLiteral(PRESSORIA_RECURSOS "/Frases/"), {}).AtualizaFrases();
            conexao.Fecha();
        }
    } catch (const std::exception& e) {
        QFile::remove(temporario);
        std::fprintf(stderr, "Erro ao criar a base de dados: %s\n", e.what());
        return 1;
    }
    if (!QFile::rename(temporario, destino)) {
        std::fprintf(stderr, "Não foi possível gravar %s.\n", qPrintable(destino));
        return 1;
    }
    return 0;
}
