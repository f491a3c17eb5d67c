/*
 * Stands in for the screens the workflow controllers read and write, keeping each page as plain
 * fields in memory. A test puts typed values into a page's fields, calls a controller, then reads
 * the same fields, lists and counters to see what was written. TJanelaFluxoFalsa owns the fake
 * pages and hands them out by name through Tela. TAmbienteFluxo publishes that window in the
 * global pJanelaFluxo before it builds the application context, and takes both down in its
 * destructor. As the pointer is global, two fixtures alive together would share it, and the end of
 * either would clear it for both.
 */
#pragma once
// Fixture of the workflow controllers' tests: a fresh database, the
// settings, login and workflow controllers made by the application context
// (settings loaded, the factory administrator logged in automatically), the
// data module's lists open, the message boxes recorded, and a main window
// of the test's own whose pages record what the controllers write.
#include "bancoteste.h"
#include "mensagensteste.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/controladorlogin.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/paciente.h"
#include "store/solvira.h"
#include "workflow/controladoresfluxo.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/janelasfluxo.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

// Input and output share one object: what a controller shows replaces what the test typed and is
// what the next read returns.
class TTelaPacienteFalsa : public TTelaPaciente {
public:
    TDadosPaciente dados;
    // Counts requests and is left alone by LimpaCampos, so a test that clears the page still sees
    // the earlier ones.
    int focosData = 0;
    TDadosPaciente PegaDadosPaciente() const override { return dados; }
    void MostraDadosPaciente(const TDadosPaciente& d) override { dados = d; }
    void LimpaCampos() override { dados = {}; }
    void FocaDataNascimento() override { ++focosData; }
};

// The setters for one field write into campos as well, so PegaCamposExame answers the last whole
// write with later partial ones on top. The value of MostraDataInicioExame is kept outside campos
// and does not come back through it.
class TTelaDadosExameFalsa : public TTelaDadosExame {
public:
    TCamposExame campos;
    QStringList responsaveis, protocolos;
    bool responsavelHabilitado = true;
    bool perguntaHipertenso = false;
    // Names in the order they were asked for, repeats included.
    QStringList focos;
    TCamposExame PegaCamposExame() const override { return campos; }
    void MostraCamposExame(const TCamposExame& c) override { campos = c; }
    void MostraDataInicial(const QString& d) override { campos.dataInicial = d; }
    void MostraDataFinal(const QString& d) override { campos.dataFinal = d; }
    void MostraDataInicioExame(const QString& d) override { dataInicioExame = d; }
    void MostraIMC(const QString& imc) override { campos.imc = imc; }
    void MostraObsExame(const QString& t) override { campos.obsExame = t; }
    void SelecionaResponsavel(const QString& nome) override
    {
        // The match is exact and case-sensitive, and a name outside the list empties the choice:
        // with only "Ana" listed, selecting "ana" leaves it blank. The list must therefore be set
        // before the selection.
        campos.responsavel = responsaveis.contains(nome) ? nome : QString();
    }
    void AjustaListaResponsaveis(const QStringList& nomes, bool habilitado) override
    {
        responsaveis = nomes;
        responsavelHabilitado = habilitado;
        // A new list drops the earlier choice and takes its first name; value(0) gives an empty
        // string when the list is empty, where at(0) would fail.
        campos.responsavel = nomes.value(0);
    }
    void AjustaListaProtocolos(const QStringList& nomes) override
    {
        protocolos = nomes;
        campos.protocolo = nomes.value(0);
    }
    // Unlike the responsible person, the name is taken without looking at protocolos, so a test
    // can see a selection that is not in the list.
    void SelecionaProtocolo(const QString& nome) override { campos.protocolo = nome; }
    void AjustaListaFrases(int, const QStringList&) override {}
    void MostraPerguntaHipertenso(bool v) override { perguntaHipertenso = v; }
    void MostraPeso(const QString& p) override { campos.peso = p; }
    void MostraAltura(const QString& a) override { campos.altura = a; }
    void FocaCampo(const QString& nome) override { focos << nome; }
    void AjustaLeiaute(bool, bool, bool) override {}
    QString dataInicioExame;
};

class TTelaMedidasITBFalsa : public TTelaMedidasITB {
public:
    TCamposITB campos;
    TCamposITB PegaCamposITB() const override { return campos; }
    void MostraCamposITB(const TCamposITB& c) override { campos = c; }
};

class TTelaResultadosITBFalsa : public TTelaResultadosITB {
public:
    TResultadoITB resultado;
    TResultadoITB PegaResultadoITB() const override { return resultado; }
    void MostraResultadoITB(const TResultadoITB& r) override { resultado = r; }
};

// Fields and result are stored apart, so writing one leaves the other as it was.
class TTelaAFRFalsa : public TTelaAFR {
public:
    TCamposAFR campos;
    TResultadoAFR resultado;
    TCamposAFR PegaCamposAFR() const override { return campos; }
    void MostraCamposAFR(const TCamposAFR& c) override { campos = c; }
    void MostraResultadoAFR(const TResultadoAFR& r) override { resultado = r; }
};

// The main window: records states and captions; state 5 reopens the
// patients list as the window's screen states do.
class TJanelaFluxoFalsa : public TJanelaFluxo {
public:
    int estado = 0;
    // Every state asked for, in order, including those that estado does not take over.
    QList<int> estados;
    QString legenda, legendaPainel;
    bool central = false, remota = false;
    bool timer = false;
    // Holds the last visibility set for each tab; a tab no controller touched has no entry, which
    // contains tells apart from a hidden one.
    QHash<QString, bool> abas;
    QList<int> laudosFechados;
    int envios = 0;
    TTelaPacienteFalsa paciente;
    TTelaDadosExameFalsa dados;
    TTelaMedidasITBFalsa medidasItb;
    TTelaResultadosITBFalsa resultadosItb;
    TTelaAFRFalsa afr;

    int EstadoTela() const override { return estado; }
    void AjustaEstadoTela(int e) override
    {
        estados << e;
        // These two states are recorded but do not replace the current one: asked for during
        // estados::Analise, they leave EstadoTela answering Analise. The name before :: is looked
        // up among namespaces and types only, so the member list called estados does not get in
        // the way.
        if (e != estados::ExameModificado && e != estados::ExameSalvo)
            estado = e;
        // The window can be used without a data module, in which case there is no list to reopen.
        // Asking for this state again while already in it reopens the list again.
        if (e == estados::Cadastro && pDataModule) {
            pDataModule->pSQLClientDataSetPacientes.Fecha();
            pDataModule->pSQLClientDataSetPacientes.Abre();
        }
    }
    void AjustaLegendaJanela(const QString& l) override { legenda = l; }
    void AjustaLegendaPainelExame(const QString& l) override { legendaPainel = l; }
    bool PegaTelemedicinaCentral() const override { return central; }
    bool PegaTelemedicinaRemota() const override { return remota; }
    void AjustaTimerPopupResumo(bool ligado) override { timer = ligado; }
    void MostraAba(const QString& nome, bool visivel) override { abas[nome] = visivel; }
    void MostraGrafico(int) override {}
    void ProcessaEventos() override {}
    void FechaLaudo(int e) override { laudosFechados << e; }
    void VerificaEnviosTelemedicina() override { ++envios; }
    TTelaFluxo* Tela(const QString& nome) const override
    {
        // Tela is const but its callers write to the page, hence the cast; it holds as long as the
        // window object itself is not declared const. The pages are members, so the pointers last
        // only as long as the window.
        auto* self = const_cast<TJanelaFluxoFalsa*>(this);
        if (nome == QLatin1String(paginas::Paciente))
            return &self->paciente;
        if (nome == QLatin1String(paginas::DadosExame))
            return &self->dados;
        if (nome == QLatin1String(paginas::MedidasITB))
            return &self->medidasItb;
        if (nome == QLatin1String(paginas::ResultadosITB))
            return &self->resultadosItb;
        if (nome == QLatin1String(paginas::AFR))
            return &self->afr;
        // Pages without a fake, such as paginas::Medidas, answer null.
        return nullptr;
    }
};

class TAmbienteFluxo {
public:
    TAmbienteFluxo() : m_banco(m_amb)
    {
        // Set first, so that the window is already reachable while the controllers and the context
        // are being made.
        pJanelaFluxo = &janela;
        RegistraControladoresConfiguracao();
        RegistraControladoresFluxo();
        // Comes after both registrations, since the context makes the controllers from them; the
        // lines below use the global pointers without a null check.
        m_solvira = std::make_unique<TSolvira>();
        pControladorConfiguracao->CarregaConfiguracao();
        pControladorDeLogin->IniciaSessao();
        pDataModule->AbreDataSets();
    }
    ~TAmbienteFluxo()
    {
        // The context is destroyed here and not with the members, so that the window pointer is
        // still valid while it goes and is cleared only afterwards.
        m_solvira.reset();
        pJanelaFluxo = nullptr;
    }

    TConfiguracao* Config() { return pSolvira->PegaConfiguracao(); }
    TBancoTeste& Banco() { return m_banco; }
    TControladorPacientesExames& Pacientes() { return *pControladorPacientesExames; }
    TControladorExame& Exames() { return *pControladorExame; }

    // A register page filled with a patient's fields.
    static TDadosPaciente Dados(const QString& nome, const QString& sexo, const QString& nascimento,
                                const QString& prontuario = QString())
    {
        TDadosPaciente d;
        d.nome = nome;
        d.sexo = sexo;
        d.dataNascimento = nascimento;
        d.prontuario = prontuario;
        return d;
    }
    // Saves a new patient through the register and answers its identifier.
    int NovoPaciente(const QString& nome, const QString& sexo = QStringLiteral("Feminino"),
                     const QString& nascimento = QStringLiteral("10/03/1970"), const QString& prontuario = QStringLiteral("1"))
    {
        janela.paciente.dados = Dados(nome, sexo, nascimento, prontuario);
        Pacientes().GravaNovoPaciente(false);
        // The identifier is that of the controller's current patient after the save, and 0 when
        // there is none.
        return Pacientes().PegaPacienteAtual() ? Pacientes().PegaPacienteAtual()->PegaID() : 0;
    }

    // Declared before the database and the context, so these two are built first and destroyed
    // last.
    TMensagensTeste mensagens;
    TJanelaFluxoFalsa janela;

private:
    // Must stay above m_banco, which is constructed from it; members are built in the order of
    // declaration.
    TAmbienteTeste m_amb;
    TBancoTeste m_banco;
    std::unique_ptr<TSolvira> m_solvira;
};
