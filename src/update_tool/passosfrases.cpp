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

bool frases::EhFraseDipper(int numeroArquivo)
{
    switch (numeroArquivo) {
    case 4: case 6: case 7: case 8: case 9: case 16: case 17: case 18:
        return true;
    default:
        return false;
    }
}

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
    m_registros = frases::LeCabecalho(m_pastaFrases + frases::NomeIndice());
    return int(m_registros.size());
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
    frases::InsereFrase(m_conexao, nullptr, registro, id, idSuperGrupo, idGrupo, texto);
}

void TAtualizadorBanco::AtualizaFrases()
{
    Escreve(QString());
    Escreve(QStringLiteral("Atualizando as frases de laudos para os Exames ..."));
    CarregaCabecalhoFrases();
    frases::ElevaContador(m_conexao);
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
