/*
 * Reads the connection file into a TArquivoConexao and writes a default one. Reading stops early
 * for a missing or unreadable file; otherwise the type found in the file decides which client
 * library is taken and how the database path is built.
 */
#include "store/arquivoconexao.h"

#include "platform/arquivoini.h"
#include "platform/pastas.h"

#include <QDir>
#include <QFileInfo>

TArquivoConexao LeArquivoConexao(const QString& caminho)
{
    TArquivoConexao r;
    // A missing file returns with existe false and erro empty, an unreadable one with existe true
    // and erro filled. Callers check both before they use the other fields.
    if (!QFileInfo::exists(caminho))
        return r;
    r.existe = true;
    TArquivoIni ini(caminho);
    if (!ini.Erro().isEmpty()) {
        r.erro = ini.Erro();
        return r;
    }
    r.driver = ini.LeTexto(QStringLiteral("Dlls"), QStringLiteral("Driver"), QStringLiteral("dbexpint.Dll"));
    r.tipo = ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Tipo"));
    const QString local =
        ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Local"), QStringLiteral("Pressoria.GDB"));
    // Case is ignored, so the "LOCAL" of the default file matches. For an unknown type neither
    // branch runs: biblioteca and banco stay empty, though tipo and driver are filled.
    if (r.tipo.compare(QStringLiteral("Local"), Qt::CaseInsensitive) == 0) {
        r.biblioteca = ini.LeTexto(QStringLiteral("Dlls"), QStringLiteral("Local"), QStringLiteral("fbclient.Dll"));
        r.banco = pastas::CaminhoLocal(local, pastas::DadosCompartilhados());
    } else if (r.tipo.compare(QStringLiteral("Rede"), Qt::CaseInsensitive) == 0) {
        r.biblioteca = ini.LeTexto(QStringLiteral("Dlls"), QStringLiteral("Server"), QStringLiteral("fbclient.Dll"));
        // The path follows the host and a colon unchanged; it is not resolved against this
        // machine's shared folder as in the local case.
        r.banco = ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Ip")) + u':' + local;
    }
    return r;
}

bool GravaArquivoConexaoPadrao(const QString& caminho)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    TArquivoIni ini(caminho);
    // LeArquivoConexao asks for these entries as "Tipo", "Local" and "Dlls", so the two functions
    // agree only while TArquivoIni matches names without regard to case.
    ini.EscreveTexto(QStringLiteral("DataBase"), QStringLiteral("TIPO"), QStringLiteral("LOCAL"));
    ini.EscreveTexto(QStringLiteral("DataBase"), QStringLiteral("Ip"), QStringLiteral("127.0.0.1"));
    ini.EscreveTexto(QStringLiteral("DataBase"), QStringLiteral("LOCAL"), QStringLiteral("DB/Pressoria.GDB"));
    ini.EscreveTexto(QStringLiteral("DLLS"), QStringLiteral("DRIVER"), QStringLiteral("dbexpint.Dll"));
    ini.EscreveTexto(QStringLiteral("DLLS"), QStringLiteral("SERVER"), QStringLiteral("fbclient.Dll"));
    ini.EscreveTexto(QStringLiteral("DLLS"), QStringLiteral("LOCAL"), QStringLiteral("fbclient.Dll"));
    return ini.Grava();
}
