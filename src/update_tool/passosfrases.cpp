// Steps 36 and 37: the shipped phrase library.
#include "update_tool/atualizadorbanco.h"

#include "store/db/banco.h"
#include "store/persistencia.h"

#include <exception>

namespace {

const QString kClasseFrases = QStringLiteral("FRASES");

// Titles travel as parameters and both sides are upper-cased by the server,
// accented letters included, so a title in other letter case is found.
const QString kProcuraGrupo = QStringLiteral(
    "SELECT ID FROM FRASES WHERE IDSUPERGRUPO = 1 AND IDGRUPO = -1 AND UPPER(TITULO) = UPPER(:TITULO) ORDER BY ID");
// A phrase title found anywhere in the table is never inserted again.
const QString kProcuraFrase = QStringLiteral("SELECT ID FROM FRASES WHERE UPPER(TITULO) = UPPER(:TITULO) ORDER BY ID");
// Only phrase rows of the report library get a refreshed text.
const QString kProcuraFraseLaudo = QStringLiteral(
    "SELECT ID FROM FRASES WHERE IDSUPERGRUPO = 1 AND IDGRUPO > 0 AND UPPER(TITULO) = UPPER(:TITULO) ORDER BY ID");

const QString kFalhaFrases = QString::fromUtf16(u"Não foi possível atualizar o banco de frases do Pressoria.");

} // namespace

void TAtualizadorBanco::Passo36Frases()
{
    try {
        AtualizaFrases();
    } catch (const std::exception& e) {
        Falha(kFalhaFrases, QString::fromStdString(e.what()));
    }
}

void TAtualizadorBanco::Passo37FrasesDipper()
{
    switch (ExisteTabela(kClasseFrases)) {
    case TExistencia::Ausente:
        return;
    case TExistencia::Falhou:
        Falha(kFalhaFrases, QStringLiteral("Não foi possível consultar o catálogo do banco de dados."));
        return;
    case TExistencia::Presente:
        break;
    }
    try {
        AtualizaFrasesDipper();
    } catch (const std::exception& e) {
        Falha(kFalhaFrases, QString::fromStdString(e.what()));
    }
}

int TAtualizadorBanco::CarregaCabecalhoFrases()
{
    m_registros = frases::LeCabecalho(m_pastaFrases + QStringLiteral("header.frase"));
    return int(m_registros.size());
}

void TAtualizadorBanco::AjustaContadorFrases()
{
    // The counter holds the last identifier handed out; it is raised to the
    // largest one in the table so the identifiers taken from it are new.
    db::TConsulta maior(m_conexao, QStringLiteral("SELECT MAX(ID) AS ID FROM FRASES"));
    maior.Abre();
    const qint64 id = maior.Vazia() ? 0 : maior.Campo(QStringLiteral("ID")).ComoInteiro();

    db::TConsulta existe(m_conexao, QStringLiteral("SELECT COUNT(*) AS N FROM BASEID WHERE CLASSE = :CLASSE"));
    existe.Param(QStringLiteral("CLASSE")).AjustaTexto(kClasseFrases);
    existe.Abre();
    if (existe.Campo(QStringLiteral("N")).ComoInteiro() == 0) {
        db::TConsulta insere(m_conexao, QStringLiteral("INSERT INTO BASEID (ID, CLASSE) VALUES (:ID, :CLASSE)"));
        insere.Param(QStringLiteral("ID")).AjustaInteiro(id);
        insere.Param(QStringLiteral("CLASSE")).AjustaTexto(kClasseFrases);
        insere.Executa();
        return;
    }
    db::TConsulta ajusta(m_conexao,
                         QStringLiteral("UPDATE BASEID SET ID = :ID WHERE CLASSE = :CLASSE AND ID < :ID"));
    ajusta.Param(QStringLiteral("ID")).AjustaInteiro(id);
    ajusta.Param(QStringLiteral("CLASSE")).AjustaTexto(kClasseFrases);
    ajusta.Executa();
}

std::optional<int> TAtualizadorBanco::ProcuraFrase(const QString& sql, const QString& titulo)
{
    db::TConsulta q(m_conexao, sql);
    q.Param(QStringLiteral("TITULO")).AjustaTexto(titulo);
    q.Abre();
    if (q.Vazia())
        return std::nullopt;
    return int(q.Campo(QStringLiteral("ID")).ComoInteiro());
}

void TAtualizadorBanco::InsereFrase(const TRegistroFrase& registro, int id, int idSuperGrupo, int idGrupo,
                                    const QByteArray& texto)
{
    db::TConsulta q(m_conexao, QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, TEXTO, "
                                              "CLASSIFICACAO) VALUES (:ID, :IDSUPERGRUPO, :IDGRUPO, :TITULO, "
                                              ":TEXTO, :CLASSIFICACAO)"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Param(QStringLiteral("IDSUPERGRUPO")).AjustaInteiro(idSuperGrupo);
    q.Param(QStringLiteral("IDGRUPO")).AjustaInteiro(idGrupo);
    q.Param(QStringLiteral("TITULO")).AjustaTexto(idGrupo < 0 ? registro.TituloGrupo : registro.TituloFrase);
    q.Param(QStringLiteral("TEXTO")).AjustaBytes(idGrupo < 0 ? QByteArray("0") : texto);
    q.Param(QStringLiteral("CLASSIFICACAO")).AjustaInteiro(registro.Classificacao);
    q.Executa();
}

void TAtualizadorBanco::AtualizaFrases()
{
    Escreve(QString());
    Escreve(QStringLiteral("Atualizando as frases de laudos para os Exames ..."));
    CarregaCabecalhoFrases();
    AjustaContadorFrases();
    for (const TRegistroFrase& r : std::as_const(m_registros)) {
        // A phrase whose title is anywhere in the table is left as it is,
        // and no group is made for it.
        if (ProcuraFrase(kProcuraFrase, r.TituloFrase))
            continue;
        // The text is read first, so a missing file leaves no group behind.
        const QByteArray texto = frases::LeTextoFrase(m_pastaFrases, r.NumeroArquivo);
        std::optional<int> grupo = ProcuraFrase(kProcuraGrupo, r.TituloGrupo);
        if (!grupo) {
            grupo = PegaProximoID(m_conexao, kClasseFrases);
            InsereFrase(r, *grupo, 1, -1, QByteArray());
        }
        InsereFrase(r, PegaProximoID(m_conexao, kClasseFrases), 1, *grupo, texto);
    }
    Escreve(QStringLiteral("Atualização de frases realizada ..."));
}

void TAtualizadorBanco::AtualizaFrasesDipper()
{
    Escreve(QString());
    Escreve(QStringLiteral("Atualizando Frases Dipper ..."));
    CarregaCabecalhoFrases();
    for (const TRegistroFrase& r : std::as_const(m_registros)) {
        if (!frases::EhFraseDipper(r.NumeroArquivo))
            continue;
        const std::optional<int> id = ProcuraFrase(kProcuraFraseLaudo, r.TituloFrase);
        if (!id || *id <= 0)
            continue;
        Escreve(QStringLiteral("Atualizando Frases Dipper '") + r.TituloFrase + u'\'');
        db::TConsulta q(m_conexao, QStringLiteral("UPDATE FRASES SET TEXTO=:TEXTO WHERE ID=:ID"));
        q.Param(QStringLiteral("TEXTO")).AjustaBytes(frases::LeTextoFrase(m_pastaFrases, r.NumeroArquivo));
        q.Param(QStringLiteral("ID")).AjustaInteiro(*id);
        q.Executa();
    }
}
