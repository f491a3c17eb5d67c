// Steps 36 and 37: the shipped phrase library.
#include "update_tool/atualizadorbanco.h"

#include "store/db/banco.h"

#include <QHash>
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

void TAtualizadorBanco::EmTransacao(const std::function<void()>& trabalho)
{
    m_conexao.IniciaTransacao();
    try {
        trabalho();
        m_conexao.Confirma();
    } catch (...) {
        try {
            m_conexao.Desfaz();
        } catch (...) {
        }
        throw;
    }
}

void TAtualizadorBanco::AtualizaFrases()
{
    Escreve(QString());
    Escreve(QStringLiteral("Atualizando as frases de laudos para os Exames ..."));
    CarregaCabecalhoFrases();
    // All or nothing: every text to insert is read (and checked) first, and
    // the rows go in one transaction, so a missing or damaged file leaves
    // the table as it was.
    QHash<int, QByteArray> textos; // by record
    for (int i = 0; i < m_registros.size(); ++i)
        if (!ProcuraFrase(kProcuraFrase, m_registros[i].TituloFrase))
            textos.insert(i, frases::LeTextoFrase(m_pastaFrases, m_registros[i].NumeroArquivo));
    frases::ElevaContador(m_conexao);
    EmTransacao([&] {
        // The counter moves inside this transaction too: a failure leaves it
        // where it was.
        auto proximo = [this] {
            db::TConsulta q(m_conexao, QStringLiteral("UPDATE BASEID SET ID = ID + 1 WHERE CLASSE = :CLASSE "
                                                      "RETURNING ID"));
            q.Param(QStringLiteral("CLASSE")).AjustaTexto(kClasseFrases);
            q.Executa();
            return int(q.Campo(QStringLiteral("ID")).ComoInteiro());
        };
        for (int i = 0; i < m_registros.size(); ++i) {
            const TRegistroFrase& r = m_registros[i];
            // A phrase whose title is anywhere in the table (an earlier
            // record of this index too) is left as it is, and no group is
            // made for it.
            if (!textos.contains(i) || ProcuraFrase(kProcuraFrase, r.TituloFrase))
                continue;
            std::optional<int> grupo = ProcuraFrase(kProcuraGrupo, r.TituloGrupo);
            if (!grupo) {
                grupo = proximo();
                InsereFrase(r, *grupo, 1, -1, QByteArray());
            }
            InsereFrase(r, proximo(), 1, *grupo, textos.value(i));
        }
    });
    Escreve(QStringLiteral("Atualização de frases realizada ..."));
}

void TAtualizadorBanco::AtualizaFrasesDipper()
{
    Escreve(QString());
    Escreve(QStringLiteral("Atualizando Frases Dipper ..."));
    CarregaCabecalhoFrases();
    // The same all or nothing: the texts first, then one transaction.
    struct TTroca {
        QString titulo;
        int id;
        QByteArray texto;
    };
    QList<TTroca> trocas;
    for (const TRegistroFrase& r : std::as_const(m_registros)) {
        if (!frases::EhFraseDipper(r.NumeroArquivo))
            continue;
        const std::optional<int> id = ProcuraFrase(kProcuraFraseLaudo, r.TituloFrase);
        if (!id || *id <= 0)
            continue;
        trocas.append({r.TituloFrase, *id, frases::LeTextoFrase(m_pastaFrases, r.NumeroArquivo)});
    }
    EmTransacao([&] {
        for (const TTroca& t : std::as_const(trocas)) {
            db::TConsulta q(m_conexao, QStringLiteral("UPDATE FRASES SET TEXTO=:TEXTO WHERE ID=:ID"));
            q.Param(QStringLiteral("TEXTO")).AjustaBytes(t.texto);
            q.Param(QStringLiteral("ID")).AjustaInteiro(t.id);
            q.Executa();
        }
    });
    for (const TTroca& t : std::as_const(trocas))
        Escreve(QStringLiteral("Atualizando Frases Dipper '") + t.titulo + u'\'');
}
