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
#include <filesystem>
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

// What a run made, taken away again when it fails: the file being built and
// the folders made for it (deepest first, and only while empty).
class TDesfazCriacao {
public:
    ~TDesfazCriacao()
    {
        if (m_concluido)
            return;
        if (!m_temporario.isEmpty())
            QFile::remove(m_temporario);
        for (auto p = m_pastas.rbegin(); p != m_pastas.rend(); ++p)
            QDir().rmdir(*p);
    }
    // Makes the folders missing on the way to 'pasta'; false when it cannot.
    bool CriaPastas(const QString& pasta)
    {
        QStringList faltam;
        for (QString p = QDir::cleanPath(pasta); !QFileInfo::exists(p); p = QFileInfo(p).path()) {
            faltam.prepend(p);
            if (QFileInfo(p).path() == p)
                break;
        }
        m_pastas = faltam;
        return QDir().mkpath(pasta);
    }
    void AjustaTemporario(const QString& caminho) { m_temporario = caminho; }
    void Conclui() { m_concluido = true; }

private:
    QString m_temporario;
    QStringList m_pastas;
    bool m_concluido = false;
};

// A name beside 'destino' that nothing holds yet.
QString NomeTemporario(const QString& destino)
{
    QString nome = destino + QStringLiteral(".novo");
    for (int n = 2; QFileInfo::exists(nome) || QFileInfo(nome).isSymLink(); ++n)
        nome = destino + QStringLiteral(".novo%1").arg(n);
    return nome;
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
    const QString destino = QDir::cleanPath(QFileInfo(linha->arquivo).absoluteFilePath());
    const QFileInfo existente(destino);
    if (existente.exists() || existente.isSymLink()) {
        // Only a file is ever replaced: a folder or anything else stays.
        if (!existente.isFile()) {
            std::fprintf(stderr, "%s não é um arquivo.\n", qPrintable(destino));
            return 1;
        }
        if (!linha->substitui) {
            std::fprintf(stderr, "O arquivo %s já existe.\n", qPrintable(destino));
            return 1;
        }
    }
    TDesfazCriacao desfaz;
    if (!desfaz.CriaPastas(existente.path())) {
        std::fprintf(stderr, "Não foi possível criar a pasta de %s.\n", qPrintable(destino));
        return 1;
    }
    // Built apart and moved into place in one step: a half-made file never
    // stands under the real name, and the file it replaces stays until then.
    const QString temporario = NomeTemporario(destino);
    desfaz.AjustaTemporario(temporario);
    try {
        CriaBancoPadrao(temporario, QStringLiteral(PRESSORIA_RECURSOS));
        if (!linha->semFrases) {
            db::TConexao conexao;
            conexao.Abre(temporario);
            TAtualizadorBanco(conexao, QStringLiteral(PRESSORIA_RECURSOS "/Frases/"), {}).AtualizaFrases();
            conexao.Fecha();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro ao criar a base de dados: %s\n", e.what());
        return 1;
    }
    std::error_code erro;
    std::filesystem::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(destino).toStdString(), erro);
    if (erro) {
        std::fprintf(stderr, "Não foi possível gravar %s: %s\n", qPrintable(destino), erro.message().c_str());
        return 1;
    }
    desfaz.Conclui();
    return 0;
}
