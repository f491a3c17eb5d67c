#include "shell/trocafrases.h"

#include "platform/cp1252.h"
#include "platform/mensagens.h"
#include "platform/vltzip.h"
#include "settings/cursorespera.h"
#include "shell/canalauxiliar.h"
#include "store/datamodule.h"
#include "store/persistencia.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <vector>

namespace {

const QString kClasse = QStringLiteral("FRASES");
const QString kTituloCaixa = QStringLiteral("Pressoria");
const QString kNomePadrao = QStringLiteral("Frases.FLP");
// The most phrases an archive may bring.
constexpr int kMaiorBiblioteca = 100000;

// The rows the import looks titles up in, read once.
const QString kIndiceFrases =
    QStringLiteral("SELECT ID, IDSUPERGRUPO, IDGRUPO, TITULO FROM FRASES ORDER BY ID");
// The server's upper case of a text typed as a title.
const QString kMaiusculas =
    QStringLiteral("SELECT UPPER(CAST(:TEXTO AS TYPE OF COLUMN FRASES.TITULO)) AS CHAVE FROM RDB$DATABASE");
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
        // The archive is read in memory: its files are wanted only once,
        // and a library of many phrases is one file each, besides the index.
        TLimitesZip limites;
        limites.entradas = kMaiorBiblioteca + 1;
        std::optional<QHash<QString, QByteArray>> entradas = TVLTZip(limites).DescompactarEmMemoria(arquivo);
        if (!entradas)
            throw Erro(QStringLiteral("O arquivo %1 não pôde ser lido ou não é um arquivo de frases.").arg(arquivo));
        m_entradas = std::move(*entradas);
        m_importando = true;
        LeCabecalhoFrases();
        // Every text is read before the first insert: a missing or
        // unreadable file refuses the archive with no row changed.
        m_textos.clear();
        for (const TRegistroFrase& r : std::as_const(m_registros))
            m_textos.append(TextoDoRegistro(r));
        Importa();
    } catch (const std::exception& e) {
        m_erro = QString::fromStdString(e.what());
    }
    m_importando = false;
    m_entradas.clear();
    m_textos.clear();
    if (!m_erro.isEmpty())
        return false;
    if (g_recarrega)
        g_recarrega();
    return true;
}

int TTrocaFrases::LeCabecalhoFrases()
{
    if (!m_importando)
        throw Erro(QStringLiteral("Nenhuma importação de frases em andamento."));
    const auto indice = m_entradas.constFind(frases::NomeIndice());
    if (indice == m_entradas.cend())
        throw Erro(QStringLiteral("O arquivo de frases não tem o índice %1.").arg(frases::NomeIndice()));
    m_registros = frases::DecodificaCabecalho(*indice);
    return int(m_registros.size());
}

QByteArray TTrocaFrases::TextoDoRegistro(const TRegistroFrase& registro) const
{
    const QString nome = frases::NomeArquivoFrase(registro.NumeroArquivo);
    const auto arquivo = m_entradas.constFind(nome);
    if (arquivo == m_entradas.cend())
        throw Erro(QStringLiteral("O arquivo de frases não tem o texto %1.").arg(nome));
    return frases::TextoDoArquivoFrase(*arquivo, nome);
}

void TTrocaFrases::InsereFraseImportada(int indice, int id, int idSuperGrupo, int idGrupo)
{
    if (indice < 0 || indice >= m_registros.size())
        throw Erro(QStringLiteral("Registro de frase %1 inexistente.").arg(indice));
    const TRegistroFrase& r = m_registros[indice];
    QByteArray texto;
    if (idGrupo >= 0)
        texto = indice < m_textos.size() ? m_textos[indice] : TextoDoRegistro(r);
    frases::InsereFrase(m_dm.pSQLConnection, m_transacao, r, id, idSuperGrupo, idGrupo, texto);
}

int TTrocaFrases::ProximoID()
{
    int id = 0;
    if (m_reserva && m_reserva->Pega(kClasse, id))
        return id;
    return PegaProximoID(m_dm.pSQLConnection, kClasse);
}

namespace {

// A title the import takes: one the index and the export can carry.
void ConfereRegistro(const TRegistroFrase& r)
{
    frases::VerificaTitulos(r);
    for (const QString* titulo : {&r.TituloGrupo, &r.TituloFrase})
        for (QChar c : *titulo)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                throw ETituloFrase(QStringLiteral("O título \"%1\" tem um caractere de controle.")
                                       .arg(QString(*titulo).replace(c, u'?'))
                                       .toStdString());
    if (r.Classificacao < 0 || r.Classificacao > 3)
        throw std::runtime_error(QStringLiteral("A frase \"%1\" tem a família de exame %2, que não existe.")
                                     .arg(r.TituloFrase)
                                     .arg(r.Classificacao)
                                     .toStdString());
}

// A title as the server's "=" sees it: the shorter side is padded with
// blanks, so blanks at the end make no other title.
QString SemBrancosAoFim(const QString& titulo)
{
    qsizetype fim = titulo.size();
    while (fim > 0 && titulo[fim - 1] == u' ')
        --fim;
    return titulo.left(fim);
}

// Upper case as the server's UPPER gives it for a title, learnt once for
// every character a title may hold. A character whose upper case the code
// page lacks ("ƒ") makes the server's UPPER fail: it stands for itself.
class TMaiusculasDoBanco {
public:
    TMaiusculasDoBanco(db::TConexao& conexao, db::TTransacao* transacao)
        : m_conexao(conexao), m_transacao(transacao)
    {
        QString amostra;
        for (int b = 0x20; b <= 0xFF; ++b) {
            const QString c = cp1252::DecodificaByte(uchar(b));
            // The code page's five unassigned bytes come back as C1
            // controls, which the server does not take.
            if (c.size() == 1 && cp1252::Representavel(c[0]) && c[0].unicode() != 0x7F
                && (c[0].unicode() < 0x80 || c[0].unicode() >= 0xA0))
                amostra += c;
        }
        Aprende(amostra);
    }
    // The key under which UPPER(TITULO) = UPPER(:TITULO) finds a title.
    QString Chave(const QString& titulo) const
    {
        QString r;
        r.reserve(titulo.size());
        for (QChar c : SemBrancosAoFim(titulo))
            r += m_mapa.value(c, c);
        return r;
    }

private:
    // The whole text in one question; halves of it when the server refuses,
    // so a refused character costs a few questions, not one per character.
    void Aprende(const QString& texto)
    {
        try {
            db::TConsulta q(m_conexao, kMaiusculas, m_transacao);
            q.Param(QStringLiteral("TEXTO")).AjustaTexto(texto);
            q.Abre();
            const QString r = q.Campo(QStringLiteral("CHAVE")).ComoTexto();
            if (r.size() == texto.size()) {
                for (qsizetype i = 0; i < texto.size(); ++i)
                    m_mapa.insert(texto[i], r[i]);
                return;
            }
        } catch (const db::EBancoDeDados&) {
            if (texto.size() == 1)
                return;
        }
        if (texto.size() > 1) {
            Aprende(texto.left(texto.size() / 2));
            Aprende(texto.mid(texto.size() / 2));
        }
    }

    db::TConexao& m_conexao;
    db::TTransacao* m_transacao;
    QHash<QChar, QChar> m_mapa;
};

} // namespace

void TTrocaFrases::Importa()
{
    // The whole archive is checked before anything is written.
    for (const TRegistroFrase& r : std::as_const(m_registros))
        ConfereRegistro(r);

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

    // One pass over the table: phrase titles case-free over every row (as
    // UPPER on both sides compared them), group titles exact over the
    // report library's group rows (the first by ID), both with the
    // server's blind eye to blanks at the end. What this import adds joins
    // the index as it is planned.
    const TMaiusculasDoBanco maiusculas(conexao, &transacao);
    QSet<QString> titulos;
    QHash<QString, int> grupos;
    {
        db::TConsulta q(conexao, kIndiceFrases, &transacao);
        for (q.Abre(); !q.Eof(); q.Proximo()) {
            // A row without a title matches no title, as in SQL.
            if (q.Campo(QStringLiteral("TITULO")).Nulo())
                continue;
            const QString titulo = q.Campo(QStringLiteral("TITULO")).ComoTexto();
            titulos.insert(maiusculas.Chave(titulo));
            const QString grupo = SemBrancosAoFim(titulo);
            if (q.Campo(QStringLiteral("IDSUPERGRUPO")).ComoInteiro() == 1
                && q.Campo(QStringLiteral("IDGRUPO")).ComoInteiro() == -1 && !grupos.contains(grupo))
                grupos.insert(grupo, int(q.Campo(QStringLiteral("ID")).ComoInteiro()));
        }
    }

    // The rows to insert: a new group before its first phrase. A group new
    // to the table is referred to by its place in the plan (below -1).
    struct TInsercao {
        int registro;
        int grupo; // >= 0 an existing group's ID; -1 this is a group row; < -1 planned group -(place + 2)
    };
    std::vector<TInsercao> plano;
    for (int i = 0; i < m_registros.size(); ++i) {
        const TRegistroFrase& r = m_registros[i];
        // A phrase title found anywhere is never imported again, and makes
        // no group.
        const QString chave = maiusculas.Chave(r.TituloFrase);
        if (titulos.contains(chave))
            continue;
        auto grupo = grupos.constFind(SemBrancosAoFim(r.TituloGrupo));
        if (grupo == grupos.cend()) {
            grupo = grupos.insert(SemBrancosAoFim(r.TituloGrupo), -int(plano.size()) - 2);
            titulos.insert(maiusculas.Chave(r.TituloGrupo));
            plano.push_back({i, -1});
        }
        plano.push_back({i, *grupo});
        titulos.insert(chave);
    }

    // Identifiers in one step, in the plan's order.
    reserva.Reserva(kClasse, int(plano.size()));
    std::vector<int> ids(plano.size());
    for (size_t k = 0; k < plano.size(); ++k) {
        const TInsercao& p = plano[k];
        ids[k] = ProximoID();
        const int idGrupo = p.grupo < -1 ? ids[size_t(-p.grupo - 2)] : p.grupo;
        InsereFraseImportada(p.registro, ids[k], 1, idGrupo);
    }
    transacao.Confirma();
}
