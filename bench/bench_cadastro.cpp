// The patient register at three sizes of clinic (100, 10,000 and 100,000
// patients; a tenth as many exams, with 100 readings each), in the program
// as main() assembles it: the start until logged in (after the program
// before it closed; the databases stay attached meanwhile, as a clinic's
// database stays open through the day), "Pacientes" until the register is
// painted, a patient found by its name (entered at once: one search; and
// typed key by key: a search at every key), a new patient typed and saved,
// a patient edited and saved, and an order of the integration program over
// its socket until the exam is open. Each benchmark runs its path at the
// three sizes in turn, the order rotating at every repetition, so a change
// of the machine's load lands on all of them; the counters give each size's
// mean (ms_100, ms_10000, ms_100000) and the ratio of the largest to the
// smallest (razao: of the means; razao_mediana: the median of the
// repetitions' own ratios). A path is meant to cost at 100,000 patients at
// most twice what it costs at 100. The benchmark's own time is the 100,000
// patients' one.
//
// The far end of the register: Ctrl+End and Ctrl+Home on the grid, and its
// scroll bar's thumb dragged to a place (a different one each time). And a
// page read deep inside a group of 90,000 equal record numbers (empty) or of
// 90,000 missing birth dates, and the page that leaves such a group, each
// in alternation with a page read among distinct names as deep in the list
// (intercalado.h), on a fourth database of 100,000 patients.
#include "bancobench.h"
#include "intercalado.h"
#include "programateste.h"
#include "pontaintegrador.h"

#include "platform/cp1252.h"
#include "platform/registro.h"
#include "store/datamodule.h"
#include "store/modelopacientes.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ibase.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 3> kTamanhos{100, 10000, 100000};
constexpr int kLeiturasPorExame = 100;

void Falha(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// ------------------------------------------------------------ the fill

QString ErroFirebird(const ISC_STATUS* st)
{
    QString r;
    char texto[512];
    const ISC_STATUS* p = st;
    while (fb_interpret(texto, sizeof texto, &p))
        r += QString::fromLocal8Bit(texto) + u' ';
    return r;
}

// Forced writes of a database file: off while it is filled, on again after,
// as the program's databases have them (each commit then waits for the disk).
void EscritaForcada(const QString& arquivo, bool ligada)
{
    ISC_STATUS_ARRAY st{};
    isc_db_handle h = 0;
    std::string dpb(1, char(isc_dpb_version1));
    dpb += char(isc_dpb_user_name);
    dpb += char(6);
    dpb += "SYSDBA";
    dpb += char(isc_dpb_force_write);
    dpb += char(1);
    dpb += char(ligada ? 1 : 0);
    const QByteArray caminho = QFile::encodeName(arquivo);
    if (isc_attach_database(st, short(caminho.size()), caminho.constData(), &h, short(dpb.size()), dpb.data()))
        Falha(QStringLiteral("escrita forçada: ") + ErroFirebird(st));
    isc_detach_database(st, &h);
}

// A block of PSQL run as it stands (its variables are written ":NAME",
// which the access layer would take for parameters).
void ExecutaBloco(db::TConexao& c, db::TTransacao& t, const QString& bloco)
{
    ISC_STATUS_ARRAY st{};
    const QByteArray sql = cp1252::Codifica(bloco);
    if (isc_dsql_execute_immediate(st, static_cast<isc_db_handle*>(c.Handle()), static_cast<isc_tr_handle*>(t.Handle()),
                                   0, sql.constData(), 3, nullptr))
        Falha(QStringLiteral("preenchimento: ") + ErroFirebird(st));
}

// 'pacientes' patients (names of common first names and surnames with a
// number, birth dates over 80 years, record numbers), a tenth as many
// exams spread over them with their readings, and the counters after them.
void Preenche(const QString& arquivo, int pacientes)
{
    const int exames = pacientes / 10;
    EscritaForcada(arquivo, false);
    {
        db::TConexao c;
        c.Abre(arquivo);
        db::TTransacao t(c);
        ExecutaBloco(c, t, QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, SEXO, RG, CPF, PRONTUARIO, ENDERECO, CIDADE, UF, CEP, "
            "FONETRAB, FONERESIDENCIA) VALUES (:I, "
            "DECODE(MOD(:I, 16), 0, 'Maria', 1, 'José', 2, 'Ana', 3, 'João', 4, 'Antônio', 5, 'Francisca', "
            "6, 'Carlos', 7, 'Paulo', 8, 'Adriana', 9, 'Lucas', 10, 'Juliana', 11, 'Marcos', 12, 'Patrícia', "
            "13, 'Rafael', 14, 'Sandra', 'Luiz') || ' ' || "
            "DECODE(MOD(:I * 7, 13), 0, 'da Silva', 1, 'dos Santos', 2, 'Oliveira', 3, 'Souza', 4, 'Rodrigues', "
            "5, 'Ferreira', 6, 'Alves', 7, 'Pereira', 8, 'Lima', 9, 'Gomes', 10, 'Costa', 11, 'Ribeiro', 'Martins') "
            "|| ' ' || LPAD(MOD(:I * 7919, %1), 6, '0'), "
            "DATEADD(MOD(:I * 37, 29000) DAY TO TIMESTAMP '1940-01-01'), IIF(MOD(:I, 2) = 0, 'M', 'F'), '', '', "
            "CAST(100000 + MOD(:I * 7919, %1) AS VARCHAR(20)), 'Rua das Flores, 10', 'Campinas', 'SP', '13000-000', "
            "'', ''); I = I + 1; END END")
                                .arg(pacientes));
        ExecutaBloco(c, t, QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; DECLARE M INTEGER = 1; BEGIN "
            "WHILE (I <= %1) DO BEGIN "
            "INSERT INTO EXAMES (ID, IDPACIENTE, IDPROTOCOLO, IDRESPONSAVEL, DATAEXAME, DATAFINALEXAME, TIPOEXAME, "
            "STATUSEXAME, TOTALMEDIDAS) VALUES (:I, :I * 10, 2, 1, DATEADD(:I MINUTE TO TIMESTAMP '2024-01-01 10:00'), "
            "DATEADD(:I * 60 + 1440 MINUTE TO TIMESTAMP '2024-01-01 10:00'), 0, 2, %2); J = 0; "
            "WHILE (J < %2) DO BEGIN "
            "INSERT INTO MEDIDAS (ID, IDEXAME, DATAHORA, PAS, PAD, MAP, PP, FC, MAM, CONSULTORIO, ARRITMIA, "
            "ESTATISTICAS, OBS, TIPO) VALUES (:M, :I, DATEADD(:J * 15 MINUTE TO TIMESTAMP '2024-01-01 10:00'), "
            "110 + MOD(:J * 7, 40), 70 + MOD(:J * 3, 20), 90, 40, 72, 0, 0, 0, 1, '', 'M'); "
            "M = M + 1; J = J + 1; END I = I + 1; END END")
                                .arg(exames)
                                .arg(kLeiturasPorExame));
        ExecutaBloco(c, t, QStringLiteral("UPDATE BASEID SET ID = %1 WHERE CLASSE = 'PACIENTES'").arg(pacientes));
        ExecutaBloco(c, t, QStringLiteral("UPDATE BASEID SET ID = %1 WHERE CLASSE = 'EXAMES'").arg(exames));
        ExecutaBloco(c, t,
                     QStringLiteral("UPDATE BASEID SET ID = %1 WHERE CLASSE = 'MEDIDAS'").arg(exames * kLeiturasPorExame));
        t.Confirma();
        // The names came through in the database's code page.
        db::TConsulta q(c, QStringLiteral("select count(*) from PACIENTES where NOME starting with :NOME"));
        q.Param(QStringLiteral("NOME")).AjustaTexto(QStringLiteral("João "));
        q.Abre();
        if (q.Campo(0).ComoInteiro() != (pacientes - 3) / 16 + 1)
            Falha(QStringLiteral("nomes preenchidos fora do código de página"));
    }
    EscritaForcada(arquivo, true);
}

// 100,000 patients with distinct names; nine in ten with an empty record
// number and no birth date (the groups), the others with their own.
constexpr int kPacientesGrupos = 100000;

void PreencheGrupos(const QString& arquivo)
{
    EscritaForcada(arquivo, false);
    {
        db::TConexao c;
        c.Abre(arquivo);
        db::TTransacao t(c);
        ExecutaBloco(c, t, QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, SEXO, RG, CPF, PRONTUARIO, ENDERECO, CIDADE, UF, CEP, "
            "FONETRAB, FONERESIDENCIA) VALUES (:I, 'Paciente ' || LPAD(MOD(:I * 7919, %1), 6, '0'), "
            "IIF(MOD(:I, 10) = 0, DATEADD(MOD(:I * 37, 29000) DAY TO TIMESTAMP '1940-01-01'), NULL), "
            "IIF(MOD(:I, 2) = 0, 'M', 'F'), '', '', IIF(MOD(:I, 10) = 0, CAST(100000 + :I AS VARCHAR(20)), ''), "
            "'Rua das Flores, 10', 'Campinas', 'SP', '13000-000', '', ''); I = I + 1; END END")
                                .arg(kPacientesGrupos));
        ExecutaBloco(c, t, QStringLiteral("UPDATE BASEID SET ID = %1 WHERE CLASSE = 'PACIENTES'").arg(kPacientesGrupos));
        t.Confirma();
    }
    EscritaForcada(arquivo, true);
}

// ------------------------------------------------------------ the program

struct TTamanho {
    int pacientes = 0;
    QString arquivo; // under the shared-data folder's DB/
    QString alvo;    // the name found and edited: of a patient with an exam, at nine tenths of the list
    int novos = 0;
};

class TBancada {
public:
    TBancada() : m_porta(ponta::PortaLivre())
    {
        programa = std::make_unique<TProgramaTeste>([this](TProgramaTeste&) {
            // The integration listener on, as a clinic that takes orders has it.
            TRegistro r;
            r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Integrador"), true);
            r.EscreveTexto(QStringLiteral("Ativado"), QStringLiteral("1"));
            r.EscreveTexto(QStringLiteral("PortaServidorLocal"), QString::number(m_porta));
            r.EscreveTexto(QStringLiteral("PortaServidorRemoto"), QString::number(m_servidor.Porta()));
            r.Sincroniza();
        });
        programa->mensagens.RespostaPadrao(BotaoNao);
        programa->janela->resize(1366, 768);
        const QString modelo = CaminhoBancoModelo();
        for (size_t i = 0; i < kTamanhos.size(); ++i) {
            TTamanho& t = m_tamanhos[i];
            t.pacientes = kTamanhos[i];
            t.arquivo = QStringLiteral("Cadastro%1.GDB").arg(t.pacientes);
            const QString caminho = programa->Ambiente().PastaDados() + QStringLiteral("DB/") + t.arquivo;
            if (!QFile::copy(modelo, caminho))
                Falha(QStringLiteral("cópia do banco modelo: ") + caminho);
            QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
            const auto inicio = std::chrono::steady_clock::now();
            Preenche(caminho, t.pacientes);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            fprintf(stderr, "%d pacientes, %d exames, %d leituras: preenchidos em %.1f s\n", t.pacientes,
                    t.pacientes / 10, t.pacientes / 10 * kLeiturasPorExame, s);
            // Held open for the whole run, as a clinic's database stays open
            // through the day: the engine keeps a database's pages only while
            // it is attached, and the program restarts between sizes.
            m_abertos[i].Abre(caminho);
            // The first start on it (the settings row, the users) and the target.
            Usa(int(i));
            db::TConsulta q(pDataModule->pSQLConnection,
                            QStringLiteral("select NOME from PACIENTES P where exists (select 1 from EXAMES E where "
                                           "E.IDPACIENTE = P.ID) order by NOME, ID rows :K to :K"));
            q.Param(QStringLiteral("K")).AjustaInteiro(t.pacientes / 10 * 9 / 10);
            q.Abre();
            t.alvo = q.Campo(0).ComoTexto();
        }
        {
            m_grupos.pacientes = kPacientesGrupos;
            m_grupos.arquivo = QStringLiteral("Grupos%1.GDB").arg(kPacientesGrupos);
            const QString caminho = programa->Ambiente().PastaDados() + QStringLiteral("DB/") + m_grupos.arquivo;
            if (!QFile::copy(modelo, caminho))
                Falha(QStringLiteral("cópia do banco modelo: ") + caminho);
            QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
            PreencheGrupos(caminho);
            m_abertoGrupos.Abre(caminho);
        }
    }

    // The program on the database of the groups of equal values.
    void UsaGrupos()
    {
        if (m_atual == kGrupos)
            return;
        programa->Ambiente().GravaDbc(QStringLiteral("DB\\") + m_grupos.arquivo);
        programa->Reinicia({});
        m_atual = kGrupos;
        if (programa->janela->EstadoTela() != 0 || !pSolvira || !pSolvira->PegaUsuarioAtual())
            Falha(QStringLiteral("o programa não chegou ao início com um usuário"));
    }

    TTamanho& Tamanho(int i) { return m_tamanhos[size_t(i)]; }

    // The program started on the database of size 'i'.
    void Reinicia(int i)
    {
        programa->Ambiente().GravaDbc(QStringLiteral("DB\\") + m_tamanhos[size_t(i)].arquivo);
        programa->Reinicia({});
        m_atual = i;
        if (programa->janela->EstadoTela() != 0 || !pSolvira || !pSolvira->PegaUsuarioAtual())
            Falha(QStringLiteral("o programa não chegou ao início com um usuário"));
    }
    void Usa(int i)
    {
        if (m_atual != i)
            Reinicia(i);
    }

    // The home screen, no exam open.
    void Inicio()
    {
        TpFrmPrincipal& j = *programa->janela;
        if (pControladorExame && pControladorExame->Exame)
            programa->Clica("pBotaoFecharExame");
        if (j.EstadoTela() == 5)
            programa->Clica("suiButtonOkCadastro");
        else if (j.EstadoTela() != 0)
            j.AjustaEstadoTela(0);
        QCoreApplication::processEvents();
    }
    // The register just opened.
    void Cadastro()
    {
        Inicio();
        if (!programa->Clica("pBotaoPacientes"))
            Falha(QStringLiteral("\"Pacientes\" desabilitado"));
    }
    QString PacienteAtual() const { return pDataModule->pSQLClientDataSetPacientes.Campo(QStringLiteral("NOME")).ComoTexto(); }
    void Pinta() { programa->janela->repaint(); }
    quint16 Porta() const { return m_porta; }

    std::unique_ptr<TProgramaTeste> programa;

private:
    ponta::TServidorTeste m_servidor;
    quint16 m_porta;
    std::array<TTamanho, 3> m_tamanhos;
    std::array<db::TConexao, 3> m_abertos;
    static constexpr int kGrupos = -2;
    TTamanho m_grupos;
    db::TConexao m_abertoGrupos;
    int m_atual = -1;
};

TBancada* g_bancada = nullptr;

// Typed into a field as keys: the whole text in one key event (as a paste
// brings it: one search), or key by key (a search at each key).
void Tecla(QWidget* campo, const QString& texto)
{
    QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto);
    QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(campo, &aperta);
    QCoreApplication::sendEvent(campo, &solta);
}
void Digita(QWidget* campo, const QString& texto)
{
    for (QChar ch : texto)
        Tecla(campo, QString(ch));
}

// ------------------------------------------------------------ the rounds

struct TCaminho {
    std::function<void(int tamanho)> prepara; // untimed
    std::function<void(int tamanho)> trabalho;
    std::function<void(int tamanho)> arruma;  // untimed
    // Of the last work: how many times it moved the patients grid (null:
    // not counted).
    std::function<int()> movidas;
};

double MedeUma(const TCaminho& c, int tamanho)
{
    if (c.prepara)
        c.prepara(tamanho);
    const auto inicio = std::chrono::steady_clock::now();
    c.trabalho(tamanho);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (c.arruma)
        c.arruma(tamanho);
    return s;
}

void Mede(benchmark::State& estado, const TCaminho& caminho)
{
    constexpr int n = int(kTamanhos.size());
    std::array<std::vector<double>, kTamanhos.size()> tempos;
    std::array<double, kTamanhos.size()> movidas{};
    try {
        // One untimed round at each size first (fonts, caches, the pages).
        for (int t = 0; t < n; ++t)
            MedeUma(caminho, t);
        int primeiro = 0;
        for (auto _ : estado) {
            for (int k = 0; k < n; ++k) {
                const int t = (primeiro + k) % n;
                tempos[size_t(t)].push_back(MedeUma(caminho, t));
                if (caminho.movidas)
                    movidas[size_t(t)] += caminho.movidas();
            }
            primeiro = (primeiro + 1) % n;
            estado.SetIterationTime(tempos[n - 1].back());
        }
    } catch (const std::exception& e) {
        estado.SkipWithError(e.what());
        return;
    }
    std::array<double, kTamanhos.size()> medias{};
    for (int t = 0; t < n; ++t) {
        for (double v : tempos[size_t(t)])
            medias[size_t(t)] += v;
        medias[size_t(t)] /= double(tempos[size_t(t)].size());
        estado.counters["ms_" + std::to_string(kTamanhos[size_t(t)])] = medias[size_t(t)] * 1000;
    }
    std::vector<double> razoes;
    for (size_t i = 0; i < tempos[0].size(); ++i)
        razoes.push_back(tempos[n - 1][i] / tempos[0][i]);
    std::sort(razoes.begin(), razoes.end());
    const size_t m = razoes.size();
    estado.counters["razao"] = medias[n - 1] / medias[0];
    estado.counters["razao_mediana"] = m % 2 ? razoes[m / 2] : (razoes[m / 2 - 1] + razoes[m / 2]) / 2;
    if (caminho.movidas && movidas[0] > 0 && movidas[n - 1] > 0) {
        // Per move of the grid: what one search that lands on a patient costs.
        for (int t = 0; t < n; ++t)
            estado.counters["movidas_" + std::to_string(kTamanhos[size_t(t)])] =
                movidas[size_t(t)] / double(tempos[size_t(t)].size());
        estado.counters["razao_por_movida"] = (medias[n - 1] / movidas[n - 1]) / (medias[0] / movidas[0]);
    }
}

TBancada& B() { return *g_bancada; }

void Inicia(benchmark::State& s)
{
    Mede(s, {{}, [](int t) { B().Reinicia(t); }, {}, {}});
}

void Pacientes(benchmark::State& s)
{
    Mede(s, {[](int t) {
                 B().Usa(t);
                 B().Inicio();
             },
             [](int) {
                 if (!B().programa->Clica("pBotaoPacientes"))
                     Falha(QStringLiteral("\"Pacientes\" desabilitado"));
                 B().Pinta();
                 if (B().programa->janela->EstadoTela() != 5 || pDataModule->pSQLClientDataSetPacientes.Vazio())
                     Falha(QStringLiteral("o cadastro não abriu"));
             },
             {},
             {}});
}

int g_movidas = 0;

TCaminho CaminhoLocaliza(const std::function<void(QWidget*, const QString&)>& entra)
{
    return {[](int t) {
                B().Usa(t);
                B().Cadastro();
            },
            [entra](int t) {
                g_movidas = 0;
                const auto conexao = QObject::connect(&pDataModule->pSQLClientDataSetPacientes, &TModeloConsulta::Rolou,
                                                      [] { ++g_movidas; });
                entra(B().programa->Cadastro()->pEditLocalizarNomePaciente, B().Tamanho(t).alvo);
                QObject::disconnect(conexao);
                B().Pinta();
                if (B().PacienteAtual() != B().Tamanho(t).alvo)
                    Falha(QStringLiteral("não localizou ") + B().Tamanho(t).alvo);
            },
            {},
            [] { return g_movidas; }};
}

// The name entered at once: one search.
void Localiza(benchmark::State& s) { Mede(s, CaminhoLocaliza(Tecla)); }
// The name typed key by key: a search at every key. The more patients, the
// more of the keys land on another patient (movidas_*), each one a search
// like the one above; razao_por_movida compares their cost.
void LocalizaDigitando(benchmark::State& s) { Mede(s, CaminhoLocaliza(Digita)); }

void NovoPaciente(benchmark::State& s)
{
    Mede(s, {[](int t) {
                 B().Usa(t);
                 B().Cadastro();
             },
             [](int t) {
                 TProgramaTeste& p = *B().programa;
                 const QString nome = QStringLiteral("Novo Paciente %1 %2").arg(t).arg(++B().Tamanho(t).novos);
                 p.Cadastro()->pBotaoAdicionarPaciente->click();
                 TPaginaPaciente* pagina = p.Paciente();
                 pagina->pEditNomeDoPaciente->setText(nome);
                 pagina->pMaskEditDataNasc->setText(QStringLiteral("12/03/1971"));
                 pagina->pComboBoxSexo->setCurrentText(QStringLiteral("Feminino"));
                 pagina->pEditNroProntuario->setText(QStringLiteral("5501"));
                 pagina->pBotaoOkPaciente->click();
                 B().Pinta();
                 if (p.janela->EstadoTela() != 5 || B().PacienteAtual() != nome)
                     Falha(QStringLiteral("o paciente novo não ficou selecionado"));
             },
             {},
             {}});
}

void EditaPaciente(benchmark::State& s)
{
    Mede(s, {[](int t) {
                 B().Usa(t);
                 B().Cadastro();
                 Tecla(B().programa->Cadastro()->pEditLocalizarNomePaciente, B().Tamanho(t).alvo);
                 if (B().PacienteAtual() != B().Tamanho(t).alvo)
                     Falha(QStringLiteral("não localizou ") + B().Tamanho(t).alvo);
             },
             [](int t) {
                 TProgramaTeste& p = *B().programa;
                 p.Cadastro()->pBotaoEditarPaciente->click();
                 TPaginaPaciente* pagina = p.Paciente();
                 pagina->pEditCidade->setText(pagina->pEditCidade->text() == QLatin1String("Santos")
                                                  ? QStringLiteral("Campinas")
                                                  : QStringLiteral("Santos"));
                 pagina->pBotaoOkPaciente->click();
                 B().Pinta();
                 if (p.janela->EstadoTela() != 5 || B().PacienteAtual() != B().Tamanho(t).alvo)
                     Falha(QStringLiteral("o paciente editado não ficou selecionado"));
             },
             {},
             {}});
}

void PedidoIntegrador(benchmark::State& s)
{
    Mede(s, {[](int t) {
                 B().Usa(t);
                 B().Inicio();
             },
             [](int t) {
                 const QByteArray nome =
                     QStringLiteral("Pedido %1 %2").arg(t).arg(++B().Tamanho(t).novos).toUtf8();
                 const QByteArray pedido = ponta::Pedido(QByteArray::number(900000 + B().Tamanho(t).novos))
                                               .replace("Jos\xc3\xa9 Pereira", nome);
                 const QByteArray resposta = ponta::ConversaDireta(B().Porta(), pedido);
                 if (resposta != "OK" || !pControladorExame || !pControladorExame->Exame)
                     Falha(QStringLiteral("pedido recusado: ") + QString::fromUtf8(resposta));
                 B().Pinta();
             },
             [](int) { B().Inicio(); },
             {}});
}

// ------------------------------------------------------------ the far end

QTableView* GradePacientes() { return B().programa->Cadastro()->pDBGridPacientes; }
QScrollBar* BarraPacientes() { return GradePacientes()->findChild<QScrollBar*>(QStringLiteral("pBarraPacientes")); }

// A key on the patients grid, until painted with its scroll bar set.
void TeclaGrade(Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    QTest::keyClick(GradePacientes(), tecla, modificadores);
    QCoreApplication::processEvents();
    B().Pinta();
}

// The register open and shown, its scroll bar set (the count is read once
// the list is shown), the grid with the focus.
void CadastroMostrado(int t)
{
    B().Usa(t);
    B().Cadastro();
    // The count the bar waits for, read here as the event loop reads it
    // right after the register is painted.
    const int total = pDataModule->pSQLClientDataSetPacientes.Total();
    QCoreApplication::processEvents();
    if (BarraPacientes()->maximum() + BarraPacientes()->pageStep() != total)
        Falha(QStringLiteral("a barra do cadastro não abrangeu o registro"));
    GradePacientes()->setFocus();
}

QString UltimoNome()
{
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("select first 1 NOME from PACIENTES order by NOME desc, ID desc"));
    q.Abre();
    return q.Campo(0).ComoTexto();
}

void CtrlFim(benchmark::State& s)
{
    static std::array<QString, 3> ultimos;
    Mede(s, {[](int t) {
                 CadastroMostrado(t);
                 if (ultimos[size_t(t)].isEmpty())
                     ultimos[size_t(t)] = UltimoNome();
             },
             [](int t) {
                 TeclaGrade(Qt::Key_End, Qt::ControlModifier);
                 if (B().PacienteAtual() != ultimos[size_t(t)] || BarraPacientes()->value() != BarraPacientes()->maximum())
                     Falha(QStringLiteral("Ctrl+End não chegou ao último paciente"));
             },
             {},
             {}});
}

void CtrlInicio(benchmark::State& s)
{
    Mede(s, {[](int t) {
                 CadastroMostrado(t);
                 TeclaGrade(Qt::Key_End, Qt::ControlModifier);
             },
             [](int) {
                 TeclaGrade(Qt::Key_Home, Qt::ControlModifier);
                 if (pDataModule->pSQLClientDataSetPacientes.PegaLinhaAtual() != 0 || BarraPacientes()->value() != 0)
                     Falha(QStringLiteral("Ctrl+Home não chegou ao primeiro paciente"));
             },
             {},
             {}});
}

// The thumb dragged to a place of the track, another one at each repetition.
void ArrastaBarra(benchmark::State& s)
{
    static const std::array<double, 7> kLugares{0.5, 0.93, 0.07, 0.71, 0.29, 0.999, 0.45};
    static std::array<int, 3> vez{};
    Mede(s, {[](int t) { CadastroMostrado(t); },
             [](int t) {
                 QScrollBar* barra = BarraPacientes();
                 const int lugar = int(kLugares[size_t(vez[size_t(t)]++ % kLugares.size())] * barra->maximum());
                 barra->setSliderDown(true);
                 barra->setSliderPosition(lugar);
                 barra->setSliderDown(false);
                 QCoreApplication::processEvents();
                 B().Pinta();
                 if (barra->value() != lugar)
                     Falha(QStringLiteral("a barra não ficou no lugar"));
             },
             {},
             {}});
}

// A page read as the grid reaches the last row held (fetchMore), the list
// ordered by 'ordem' and placed at 'lugar' first (untimed).
TLadoBench LadoPagina(const QString& ordem, int lugar)
{
    return {[ordem, lugar] {
                B().UsaGrupos();
                if (B().programa->janela->EstadoTela() != 5)
                    B().Cadastro();
                TModeloPacientes& m = pDataModule->pSQLClientDataSetPacientes;
                if (m.PegaOrdem() != ordem)
                    m.OrdenaPor(ordem);
                m.VaiPara(lugar);
                QCoreApplication::processEvents();
            },
            [] {
                TModeloPacientes& m = pDataModule->pSQLClientDataSetPacientes;
                const int antes = m.Quantidade();
                QScrollBar* propria = GradePacientes()->verticalScrollBar();
                propria->setValue(propria->maximum());
                B().Pinta();
                if (m.Quantidade() <= antes && !m.canFetchMore({}))
                    Falha(QStringLiteral("a página não foi lida"));
            },
            {}};
}

constexpr int kNoGrupo = kPacientesGrupos * 45 / 100;       // deep inside the group of 90,000
constexpr int kFimDoGrupo = kPacientesGrupos * 9 / 10 - 120; // the next page leaves it

void PaginaNoGrupoVazio(benchmark::State& s)
{
    Intercala(s, LadoPagina(QStringLiteral("PRONTUARIO"), kNoGrupo), LadoPagina(QStringLiteral("NOME"), kNoGrupo));
}
void PaginaNoGrupoNulo(benchmark::State& s)
{
    Intercala(s, LadoPagina(QStringLiteral("DATANASCIMENTO"), kNoGrupo), LadoPagina(QStringLiteral("NOME"), kNoGrupo));
}
void PaginaSaindoDoGrupoVazio(benchmark::State& s)
{
    Intercala(s, LadoPagina(QStringLiteral("PRONTUARIO"), kFimDoGrupo), LadoPagina(QStringLiteral("NOME"), kFimDoGrupo));
}
void PaginaSaindoDoGrupoNulo(benchmark::State& s)
{
    Intercala(s, LadoPagina(QStringLiteral("DATANASCIMENTO"), kFimDoGrupo),
              LadoPagina(QStringLiteral("NOME"), kFimDoGrupo));
}

} // namespace

BENCHMARK(Inicia)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Pacientes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Localiza)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(LocalizaDigitando)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(NovoPaciente)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(EditaPaciente)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PedidoIntegrador)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(CtrlFim)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(CtrlInicio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ArrastaBarra)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(14);
BENCHMARK(PaginaNoGrupoVazio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PaginaNoGrupoNulo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PaginaSaindoDoGrupoVazio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PaginaSaindoDoGrupoNulo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// ------------------------------------------------------------ deleting an exam
// "Excluir Exame" of a 100-reading exam (with three periods' statistics and
// two days' hourly means) of the patient at nine tenths of the list, from
// the click until the register shows the patient again, against its floor:
// the same deletes sent straight through the IDEXAME indexes in one
// transaction. At each size path and floor run in alternation, the sizes
// in turn, the order rotating at every repetition. Counters: ms_* (path)
// and piso_ms_* per size; razao and razao_mediana: the path at the largest
// size over the smallest; razao_piso: the same for the floor.
#include "intercalado.h"

namespace {

struct TExclusaoPorTamanho {
    db::TConexao conexao; // the floor's own, held open as the program's is
    int paciente = 0;     // the patient whose exams are deleted
};
std::array<TExclusaoPorTamanho, kTamanhos.size()> g_exclusao;

TExclusaoPorTamanho& Exclusao(int t)
{
    TExclusaoPorTamanho& e = g_exclusao[size_t(t)];
    if (!e.conexao.Aberta()) {
        e.conexao.Abre(B().programa->Ambiente().PastaDados() + QStringLiteral("DB/") + B().Tamanho(t).arquivo);
        db::TConsulta q(e.conexao, QStringLiteral("select ID from PACIENTES where NOME = :NOME"));
        q.Param(QStringLiteral("NOME")).AjustaTexto(B().Tamanho(t).alvo);
        q.Abre();
        e.paciente = int(q.Campo(0).ComoInteiro());
    }
    return e;
}

// A new exam of the patient with its children, committed; its ID.
int NovoExameParaExcluir(int t)
{
    TExclusaoPorTamanho& e = Exclusao(t);
    auto proximo = [&](const char* classe, int quantos) {
        db::TConsulta q(e.conexao, QStringLiteral("update BASEID set ID = ID + :N where CLASSE = :CLASSE returning ID"));
        q.Param(QStringLiteral("N")).AjustaInteiro(quantos);
        q.Param(QStringLiteral("CLASSE")).AjustaTexto(QLatin1String(classe));
        q.Executa();
        if (q.Vazia() || q.Campo(QStringLiteral("ID")).Nulo())
            Falha(QStringLiteral("sem contador ") + QLatin1String(classe));
        return int(q.Campo(QStringLiteral("ID")).ComoInteiro()) - quantos + 1;
    };
    const int exame = proximo("EXAMES", 1), medida = proximo("MEDIDAS", kLeiturasPorExame),
              estatistica = proximo("ESTATISTICAS", 3), media = proximo("MEDIAHORARIA", 2);
    db::TTransacao tr(e.conexao);
    ExecutaBloco(e.conexao, tr, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE J INTEGER = 0; BEGIN "
        "INSERT INTO EXAMES (ID, IDPACIENTE, IDPROTOCOLO, IDRESPONSAVEL, DATAEXAME, DATAFINALEXAME, TIPOEXAME, "
        "STATUSEXAME, TOTALMEDIDAS) VALUES (%1, %2, 2, 1, TIMESTAMP '2025-03-01 10:00', TIMESTAMP '2025-03-02 10:00', "
        "0, 2, %3); "
        "WHILE (J < %3) DO BEGIN "
        "INSERT INTO MEDIDAS (ID, IDEXAME, DATAHORA, PAS, PAD, MAP, PP, FC, MAM, CONSULTORIO, ARRITMIA, ESTATISTICAS, "
        "OBS, TIPO) VALUES (%4 + :J, %1, DATEADD(:J * 15 MINUTE TO TIMESTAMP '2025-03-01 10:00'), "
        "110 + MOD(:J * 7, 40), 70 + MOD(:J * 3, 20), 90, 40, 72, 0, 0, 0, 1, '', 'M'); J = J + 1; END "
        "J = 0; WHILE (J < 3) DO BEGIN "
        "INSERT INTO ESTATISTICAS (ID, IDEXAME, NOME, NRODEMEDIDAS) VALUES (%5 + :J, %1, 'Periodo ' || :J, 30); "
        "J = J + 1; END "
        "INSERT INTO MEDIAHORARIA (ID, IDEXAME, DIA) VALUES (%6, %1, DATE '2025-03-01'); "
        "INSERT INTO MEDIAHORARIA (ID, IDEXAME, DIA) VALUES (%6 + 1, %1, DATE '2025-03-02'); END")
                                    .arg(exame)
                                    .arg(e.paciente)
                                    .arg(kLeiturasPorExame)
                                    .arg(medida)
                                    .arg(estatistica)
                                    .arg(media));
    tr.Confirma();
    return exame;
}

bool ExameExiste(int t, int exame)
{
    db::TConsulta q(Exclusao(t).conexao,
                    QStringLiteral("select (select count(*) from EXAMES where ID = :ID) + "
                                   "(select count(*) from MEDIDAS where IDEXAME = :ID) from RDB$DATABASE"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(exame);
    q.Abre();
    return q.Campo(0).ComoInteiro() > 0;
}

int g_exameAExcluir = 0;

TLadoBench CaminhoExcluiExame(int t)
{
    return {[t] {
                B().Usa(t);
                B().Cadastro();
                g_exameAExcluir = NovoExameParaExcluir(t);
                Tecla(B().programa->Cadastro()->pEditLocalizarNomePaciente, B().Tamanho(t).alvo);
                pDataModule->pSQLClientDataSetPacientesAfterScroll();
                if (B().PacienteAtual() != B().Tamanho(t).alvo ||
                    pDataModule->pSQLClientDataSetExames.Localiza(QStringLiteral("ID"), g_exameAExcluir) < 0)
                    Falha(QStringLiteral("o exame a excluir não está na grade"));
                B().Pinta();
                B().programa->mensagens.Responde(BotaoSim);
            },
            [] {
                if (!B().programa->Clica("pBotaoExcluirExame"))
                    Falha(QStringLiteral("\"Excluir Exame\" desabilitado"));
                B().Pinta();
            },
            [t] {
                if (ExameExiste(t, g_exameAExcluir) || B().PacienteAtual() != B().Tamanho(t).alvo)
                    Falha(QStringLiteral("o exame não foi excluído"));
            }};
}

TLadoBench PisoExcluiExame(int t)
{
    return {[t] { g_exameAExcluir = NovoExameParaExcluir(t); },
            [t] {
                db::TConexao& c = Exclusao(t).conexao;
                db::TTransacao tr(c);
                for (const char* sql : {"delete from MEDIAHORARIA where IDEXAME = :ID",
                                        "delete from ESTATISTICAS where IDEXAME = :ID",
                                        "delete from MEDIDAS where IDEXAME = :ID", "delete from EXAMES where ID = :ID"}) {
                    db::TConsulta q(c, QString::fromLatin1(sql), &tr);
                    q.Param(QStringLiteral("ID")).AjustaInteiro(g_exameAExcluir);
                    q.Executa();
                }
                tr.Confirma();
            },
            [t] {
                if (ExameExiste(t, g_exameAExcluir))
                    Falha(QStringLiteral("o piso não excluiu o exame"));
            }};
}

void ExcluiExame(benchmark::State& estado)
{
    // The floor's connections are closed before the program's databases.
    struct TFecha {
        ~TFecha()
        {
            for (TExclusaoPorTamanho& e : g_exclusao)
                if (e.conexao.Aberta())
                    e.conexao.Fecha();
        }
    } fecha;
    constexpr int n = int(kTamanhos.size());
    std::array<std::vector<double>, kTamanhos.size()> caminho, piso;
    try {
        for (int t = 0; t < n; ++t) {
            MedeLadoBench(CaminhoExcluiExame(t));
            MedeLadoBench(PisoExcluiExame(t));
        }
        int primeiro = 0;
        bool caminhoPrimeiro = true;
        for (auto _ : estado) {
            for (int k = 0; k < n; ++k) {
                const int t = (primeiro + k) % n;
                if (caminhoPrimeiro) {
                    caminho[size_t(t)].push_back(MedeLadoBench(CaminhoExcluiExame(t)));
                    piso[size_t(t)].push_back(MedeLadoBench(PisoExcluiExame(t)));
                } else {
                    piso[size_t(t)].push_back(MedeLadoBench(PisoExcluiExame(t)));
                    caminho[size_t(t)].push_back(MedeLadoBench(CaminhoExcluiExame(t)));
                }
            }
            primeiro = (primeiro + 1) % n;
            caminhoPrimeiro = !caminhoPrimeiro;
            estado.SetIterationTime(caminho[n - 1].back());
        }
    } catch (const std::exception& e) {
        estado.SkipWithError(e.what());
        return;
    }
    auto media = [](const std::vector<double>& v) {
        double soma = 0;
        for (double x : v)
            soma += x;
        return soma / double(v.size());
    };
    for (int t = 0; t < n; ++t) {
        const std::string tamanho = std::to_string(kTamanhos[size_t(t)]);
        estado.counters["ms_" + tamanho] = media(caminho[size_t(t)]) * 1000;
        estado.counters["piso_ms_" + tamanho] = media(piso[size_t(t)]) * 1000;
    }
    std::vector<double> razoes;
    for (size_t i = 0; i < caminho[0].size(); ++i)
        razoes.push_back(caminho[n - 1][i] / caminho[0][i]);
    std::sort(razoes.begin(), razoes.end());
    const size_t m = razoes.size();
    estado.counters["razao"] = media(caminho[n - 1]) / media(caminho[0]);
    estado.counters["razao_mediana"] = m % 2 ? razoes[m / 2] : (razoes[m / 2 - 1] + razoes[m / 2]) / 2;
    estado.counters["razao_piso"] = media(piso[n - 1]) / media(piso[0]);
}

} // namespace

BENCHMARK(ExcluiExame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    CriaBancoModeloBench(dir);
    try {
        TBancada bancada;
        g_bancada = &bancada;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_bancada = nullptr;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
