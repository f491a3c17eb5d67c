#include "shell/trocafrases.h"

#include "platform/mensagens.h"
#include "platform/vltzip.h"
#include "settings/cursorespera.h"
#include "shell/canalauxiliar.h"
#include "store/datamodule.h"
#include "store/persistencia.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

const QString kClasse = QStringLiteral("FRASES");
const QString kTituloCaixa = QStringLiteral("Pressoria");
const QString kNomePadrao = QStringLiteral("Frases.FLP");

// Only group rows of the report library: a phrase or stock text with the
// title never becomes a group. Exact title, any exam family.
const QString kProcuraGrupo = QStringLiteral(
    "SELECT ID, CLASSIFICACAO FROM FRASES WHERE IDSUPERGRUPO = 1 AND IDGRUPO = -1 AND TITULO = :TITULO");
// A phrase title anywhere in the table, in any letter case (the server
// upper-cases both sides, accented letters too).
const QString kProcuraFrase = QStringLiteral("SELECT ID FROM FRASES WHERE UPPER(TITULO) = UPPER(:TITULO)");
const QString kGrupoDaFrase = QStringLiteral("SELECT * FROM FRASES WHERE ID=:ID AND IDGRUPO=:IDGRUPO");

// File numbers run on for the whole run, across exports.
int g_numeroArquivo = 1;
TTrocaFrases::TEscolheArquivo g_escolhe;
std::function<void()> g_recarrega;

std::runtime_error Erro(const QString& texto) { return std::runtime_error(texto.toStdString()); }

QString PastaTemporaria(const QTemporaryDir& pasta)
{
    if (!pasta.isValid())
        throw Erro(QStringLiteral("Não foi possível criar a pasta temporária de frases."));
    return pasta.path() + u'/';
}

QString Escolhe(TDialogoFrases tipo)
{
    return g_escolhe ? g_escolhe(tipo, PegaDiretorioPublico(), kNomePadrao) : QString();
}

} // namespace

TTrocaFrases::TTrocaFrases(TpDataModule& dm) : m_dm(dm) {}

TTrocaFrases::~TTrocaFrases() = default;

int TTrocaFrases::PegaNumeroArquivo() { return g_numeroArquivo; }

void TTrocaFrases::AjustaEscolhaArquivo(TEscolheArquivo escolhe) { g_escolhe = std::move(escolhe); }

void TTrocaFrases::AjustaRecarregaArvore(std::function<void()> recarrega) { g_recarrega = std::move(recarrega); }

void TTrocaFrases::ExportarFrases1Click()
{
    Executa(TDialogoFrases::Exportar, QStringLiteral("Frases exportadas com sucesso."),
            [this] { return QStringLiteral("Erro exportando.") + (m_erroDeTitulo ? u'\n' + m_erro : QString()); });
}

void TTrocaFrases::ImportarFrases1Click()
{
    Executa(TDialogoFrases::Importar, QStringLiteral("Frases importadas com sucesso."),
            [] { return QStringLiteral("Erro importando frases."); });
}

void TTrocaFrases::Executa(TDialogoFrases tipo, const QString& sucesso, const std::function<QString()>& falha)
{
    const QString arquivo = Escolhe(tipo);
    if (arquivo.isEmpty())
        return;
    bool ok = false;
    {
        TCursorEspera espera;
        ok = tipo == TDialogoFrases::Exportar ? ExportaFrases(arquivo) : ImportaFrases(arquivo);
    }
    if (ok)
        MostraMensagem(sucesso, kTituloCaixa, TIconeMensagem::Informacao);
    else
        MostraMensagem(falha(), kTituloCaixa, TIconeMensagem::Erro);
}

bool TTrocaFrases::ExportaFrases(const QString& arquivo)
{
    m_erro.clear();
    m_erroDeTitulo = false;
    TModeloConsulta& ds = m_dm.pSQLDataSetExportarFrases;
    try {
        // A private folder per export: nothing of an earlier run is packed.
        QTemporaryDir temporaria;
        const QString pasta = PastaTemporaria(temporaria);
        m_registros.clear();
        ds.Abre();
        for (int i = 0; i < ds.Quantidade(); ++i) {
            ds.AjustaLinhaAtual(i);
            TRegistroFrase r;
            r.TituloFrase = ds.Campo(QStringLiteral("TITULO")).ComoTexto();
            r.NumeroArquivo = g_numeroArquivo;
            db::TConsulta grupo(m_dm.pSQLConnection, kGrupoDaFrase);
            grupo.Param(QStringLiteral("ID")).AjustaInteiro(ds.Campo(QStringLiteral("IDGRUPO")).ComoInteiro());
            grupo.Param(QStringLiteral("IDGRUPO")).AjustaInteiro(-1);
            grupo.Abre();
            // A phrase whose group row is gone goes with an empty group title
            // and family 0.
            if (!grupo.Vazia()) {
                r.TituloGrupo = grupo.Campo(QStringLiteral("TITULO")).ComoTexto();
                r.Classificacao = int(grupo.Campo(QStringLiteral("CLASSIFICACAO")).ComoInteiro());
            }
            frases::VerificaTitulos(r);
            frases::GravaTextoFrase(pasta, r.NumeroArquivo, ds.Campo(QStringLiteral("TEXTO")).ComoBytes());
            m_registros.append(r);
            ++g_numeroArquivo;
        }
        ds.Fecha();
        frases::GravaCabecalho(pasta + frases::NomeIndice(), m_registros);
        // The archive replaces the chosen file only once it is whole.
        if (!TVLTZip().CompactarDiretorio(pasta, arquivo))
            throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
        return true;
    } catch (const ETituloFrase& e) {
        m_erro = QString::fromStdString(e.what());
        m_erroDeTitulo = true;
    } catch (const std::exception& e) {
        m_erro = QString::fromStdString(e.what());
    }
    ds.Fecha();
    return false;
}

bool TTrocaFrases::ImportaFrases(const QString& arquivo)
{
    m_erro.clear();
    m_erroDeTitulo = false;
    try {
        QTemporaryDir temporaria;
        m_pasta = PastaTemporaria(temporaria);
        if (!TVLTZip().Descompactar(arquivo, m_pasta))
            throw Erro(QStringLiteral("O arquivo %1 não pôde ser lido ou não é um arquivo de frases.").arg(arquivo));
        LeCabecalhoFrases();
        // Every text is read before the first insert: a missing or
        // unreadable file refuses the archive with no row changed.
        m_textos.clear();
        for (const TRegistroFrase& r : std::as_const(m_registros))
            m_textos.append(frases::LeTextoFrase(m_pasta, r.NumeroArquivo));
        Importa();
    } catch (const std::exception& e) {
        m_erro = QString::fromStdString(e.what());
    }
    m_pasta.clear();
    m_textos.clear();
    if (!m_erro.isEmpty())
        return false;
    if (g_recarrega)
        g_recarrega();
    return true;
}

int TTrocaFrases::LeCabecalhoFrases()
{
    if (m_pasta.isEmpty())
        throw Erro(QStringLiteral("Nenhuma importação de frases em andamento."));
    m_registros = frases::LeCabecalho(m_pasta + frases::NomeIndice());
    return int(m_registros.size());
}

void TTrocaFrases::InsereFraseImportada(int indice, int id, int idSuperGrupo, int idGrupo)
{
    if (indice < 0 || indice >= m_registros.size())
        throw Erro(QStringLiteral("Registro de frase %1 inexistente.").arg(indice));
    const TRegistroFrase& r = m_registros[indice];
    QByteArray texto;
    if (idGrupo >= 0)
        texto = indice < m_textos.size() ? m_textos[indice] : frases::LeTextoFrase(m_pasta, r.NumeroArquivo);
    frases::InsereFrase(m_dm.pSQLConnection, m_transacao, r, id, idSuperGrupo, idGrupo, texto);
}

std::optional<int> TTrocaFrases::ProcuraID(const QString& sql, const QString& titulo)
{
    db::TConsulta q(m_dm.pSQLConnection, sql, m_transacao);
    q.Param(QStringLiteral("TITULO")).AjustaTexto(titulo);
    q.Abre();
    if (q.Vazia())
        return std::nullopt;
    return int(q.Campo(QStringLiteral("ID")).ComoInteiro());
}

int TTrocaFrases::ProximoID()
{
    int id = 0;
    if (m_reserva && m_reserva->Pega(kClasse, id))
        return id;
    return PegaProximoID(m_dm.pSQLConnection, kClasse);
}

void TTrocaFrases::Importa()
{
    db::TConexao& conexao = m_dm.pSQLConnection;
    // Identifiers taken from the counter are then above every row.
    frases::ElevaContador(conexao);

    db::TTransacao transacao(conexao);
    TReservaDeIdentificadores reserva(conexao);
    struct TVinculo {
        TTrocaFrases& t;
        ~TVinculo()
        {
            t.m_transacao = nullptr;
            t.m_reserva = nullptr;
        }
    } vinculo{*this};
    m_transacao = &transacao;
    m_reserva = &reserva;

    // At most one identifier per phrase not found and one per group title
    // not found, reserved in one step (an unused rest is a harmless gap).
    int necessarios = 0;
    QSet<QString> gruposNovos;
    for (const TRegistroFrase& r : std::as_const(m_registros)) {
        if (ProcuraID(kProcuraFrase, r.TituloFrase))
            continue;
        ++necessarios;
        if (!gruposNovos.contains(r.TituloGrupo) && !ProcuraID(kProcuraGrupo, r.TituloGrupo)) {
            gruposNovos.insert(r.TituloGrupo);
            ++necessarios;
        }
    }
    reserva.Reserva(kClasse, necessarios);

    for (int i = 0; i < m_registros.size(); ++i) {
        const TRegistroFrase& r = m_registros[i];
        // A phrase title found anywhere is never imported again, and makes
        // no group.
        if (ProcuraID(kProcuraFrase, r.TituloFrase))
            continue;
        std::optional<int> grupo = ProcuraID(kProcuraGrupo, r.TituloGrupo);
        if (!grupo) {
            grupo = ProximoID();
            InsereFraseImportada(i, *grupo, 1, -1);
        }
        InsereFraseImportada(i, ProximoID(), 1, *grupo);
    }
    transacao.Confirma();
}
