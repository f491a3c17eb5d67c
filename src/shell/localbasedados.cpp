/*
 * Moves the database location between the connection file's DataBase section and TLocalBaseDados,
 * and tries it out on a connection of its own. The key "Local" has two meanings: a local file
 * under type "Local", a path on the server under "Rede", so reading and writing both branch on the
 * type. The test takes the values passed in, not those stored, so they can be tried before they
 * are written.
 */
#include "shell/localbasedados.h"

#include "platform/arquivoini.h"
#include "store/db/banco.h"
#include "platform/pastas.h"
#include "store/solvira.h"

#include <QFileInfo>

namespace {
const QString kSecao = QStringLiteral("DataBase");
}

TLocalBaseDados LeLocalBaseDados(const QString& arquivoConexao)
{
    const TArquivoIni ini(arquivoConexao);
    TLocalBaseDados v;
    const QString tipo = ini.LeTexto(kSecao, QStringLiteral("Tipo"));
    if (tipo.compare(QStringLiteral("Local"), Qt::CaseInsensitive) == 0) {
        v.tipo = TTipoAcessoBase::Local;
        // Shown (and written back) with "/"; a "\" of an older file still reads.
        v.localDB = ini.LeTexto(kSecao, QStringLiteral("Local")).replace(u'\\', u'/');
    } else if (tipo.compare(QStringLiteral("Rede"), Qt::CaseInsensitive) == 0) {
        v.tipo = TTipoAcessoBase::Rede;
        v.localRede = ini.LeTexto(kSecao, QStringLiteral("Local"));
        v.ip = ini.LeTexto(kSecao, QStringLiteral("Ip"));
    }
    return v;
}

QString BancoDoTeste(const TLocalBaseDados& valores)
{
    switch (valores.tipo) {
    case TTipoAcessoBase::Local: return valores.localDB;
    // Server "srv" with path "/d/b.fdb" gives "srv:/d/b.fdb".
    case TTipoAcessoBase::Rede: return valores.ip + u':' + valores.localRede;
    case TTipoAcessoBase::Nenhum: break;
    }
    return {};
}

TResultadoTesteConexao TestaConexaoBase(const QString& arquivoConexao, const TLocalBaseDados& valores)
{
    TResultadoTesteConexao r;
    // Without a connection file no connection is tried, and the result keeps its default,
    // SemArquivo.
    if (!QFileInfo::exists(arquivoConexao))
        return r;
    QString banco = BancoDoTeste(valores);
    // A stored relative local path is taken from the shared-data folder, as
    // the program's own connection does.
    if (valores.tipo == TTipoAcessoBase::Local)
        banco = pastas::CaminhoLocal(banco, pastas::DadosCompartilhados());
    db::TConexao teste;
    try {
        // Type Nenhum arrives here with an empty text; throwing inside the try gives it the same
        // Falha result and message path as an engine error.
        if (banco.isEmpty())
            throw db::EBancoDeDados(QStringLiteral("Nenhuma base de dados indicada."));
        teste.Abre(banco, QStringLiteral("SYSDBA"), TSolvira::SenhaBancoDeDados());
        teste.Fecha();
        r.resultado = TResultadoTesteConexao::Sucesso;
    } catch (const db::EBancoDeDados& e) {
        // Closing after a failed open may throw as well; that second error is dropped so that the
        // first one's message reaches the caller.
        try {
            teste.Fecha();
        } catch (...) {
        }
        r.resultado = TResultadoTesteConexao::Falha;
        r.mensagem = e.Mensagem();
    }
    return r;
}

bool GravaLocalBaseDados(const QString& arquivoConexao, const TLocalBaseDados& valores)
{
    TArquivoIni ini(arquivoConexao);
    // The existing content is loaded before the keys are set, since Grava would otherwise write a
    // file without the other keys. A failed load therefore stops here; a missing file just starts
    // empty.
    if (QFileInfo::exists(arquivoConexao) && !ini.Carrega())
        return false;
    if (valores.tipo == TTipoAcessoBase::Local) {
        ini.EscreveTexto(kSecao, QStringLiteral("Tipo"), QStringLiteral("Local"));
        ini.EscreveTexto(kSecao, QStringLiteral("Ip"), QStringLiteral("0.0.0.0"));
        ini.EscreveTexto(kSecao, QStringLiteral("Local"), valores.localDB);
    } else {
        ini.EscreveTexto(kSecao, QStringLiteral("Tipo"), QStringLiteral("Rede"));
        ini.EscreveTexto(kSecao, QStringLiteral("Ip"), valores.ip);
        ini.EscreveTexto(kSecao, QStringLiteral("Local"), valores.localRede);
    }
    return ini.Grava();
}
