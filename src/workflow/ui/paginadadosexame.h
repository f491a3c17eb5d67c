#pragma once
// The exam data page (sheet pTabSheetExame, "Anamnese"): the patient at the
// top, the exam parameters (responsible physician, protocol, start and end
// with the start-date calendar), the pick lists and memos, weight, height
// and body-mass index, the recorder settings of the ambulatory kinds (the
// exam's "Ok" and "Cancelar" sit in the bar under the pages, TBarraExame).
// Every field exit passes the page to the exam controller; the controller
// reads and writes it through TTelaDadosExame.
#include "workflow/grademedidas.h"
#include "workflow/janelasfluxo.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TMolduraFluxo;

class TPaginaDadosExame : public QWidget, public TTelaDadosExame, public TTelaLeiaute {
    Q_OBJECT
public:
    explicit TPaginaDadosExame(TMolduraFluxo& moldura, QWidget* pai = nullptr);

    // ------------------------------------------------ TTelaDadosExame
    TCamposExame PegaCamposExame() const override;
    void MostraCamposExame(const TCamposExame& campos) override;
    void MostraDataInicial(const QString& data) override;
    void MostraDataFinal(const QString& data) override;
    void MostraDataInicioExame(const QString& data) override;
    void MostraIMC(const QString& imc) override;
    void MostraObsExame(const QString& texto) override;
    void SelecionaResponsavel(const QString& nome) override;
    void AjustaListaResponsaveis(const QStringList& nomes, bool habilitado) override;
    void AjustaListaProtocolos(const QStringList& nomes) override;
    void SelecionaProtocolo(const QString& nome) override;
    void AjustaListaFrases(int grupo, const QStringList& titulos) override;
    void MostraPerguntaHipertenso(bool visivel) override;
    void MostraPeso(const QString& peso) override;
    void MostraAltura(const QString& altura) override;
    void FocaCampo(const QString& nome) override;
    void AjustaLeiaute(bool intervalo, bool ambulatorial, bool protocoloHabilitado) override;
    // TTelaLeiaute: the ITB picture.
    void AjustaLeiauteTela(const TLeiauteTela& leiaute) override;

    // ------------------------------------------------ the start-date calendar
    // "...": the calendar over the button, on the start date, with the focus.
    void AbreCalendario();

    // ------------------------------------------------ controls
    QLineEdit* pEditNomePaciente = nullptr;
    QLineEdit* pEditProntuario = nullptr;
    QLineEdit* pEditDataNascimento = nullptr;
    QLineEdit* pEditIdade = nullptr;
    QLineEdit* pEditSexo = nullptr;

    QGroupBox* pGroupBoxDadosDoExame = nullptr;
    QComboBox* pComboBoxResponsavel = nullptr;
    QLabel* pLabelProtocolo = nullptr;
    QComboBox* pComboBoxProtocolo = nullptr;
    QLabel* pLabelDataInicial = nullptr;
    QLineEdit* pEditDataInicial = nullptr;
    QPushButton* pBotaoAlterarDataInicialExame = nullptr;
    QLabel* pLabelDataFinal = nullptr;
    QLineEdit* pEditDataFinal = nullptr;
    QCalendarWidget* pCalendario = nullptr;

    QComboBox* pComboBoxIndicacao = nullptr;
    QPlainTextEdit* pMemoIndicacao = nullptr;
    QComboBox* pComboBoxMedicamentosEmUso = nullptr;
    QPlainTextEdit* pMemoMedicamentos = nullptr;
    QComboBox* pComboBoxMedicoSolicitante = nullptr;
    QComboBox* pComboBoxConvenio = nullptr;
    QComboBox* pComboBoxObsPaciente = nullptr;
    QPlainTextEdit* pMemoObservacoesPaciente = nullptr;
    QPlainTextEdit* pMemoObservacoesExame = nullptr;

    QLineEdit* pEditPeso = nullptr;
    QLineEdit* pEditAltura = nullptr;
    QLineEdit* pEditIMC = nullptr;

    QGroupBox* pGroupBoxConfiguracoesMAPA = nullptr;
    QLabel* pImageITBRelatorio = nullptr;
    QComboBox* pComboBoxTempoMonitorizacao = nullptr;
    QLineEdit* pEditHoraInicioMonitorizacao = nullptr;
    QComboBox* pComboBoxTipoManguito = nullptr;
    QComboBox* ComboBoxPressaoMaxima = nullptr;
    QGroupBox* pRadioGroupMostraMedidas = nullptr;
    QLabel* pLabelDataInicioExame = nullptr;
    QGroupBox* pPacienteHipertensoPrimario = nullptr;


protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Leaving 'w' runs 'saida'.
    void AoSair(QWidget* w, std::function<void()> saida);
    // A field handler: nothing while the page is being filled or another
    // handler runs; errors shown.
    void Trata(const std::function<void()>& acao);
    QComboBox* Frases(int grupo) const;
    static int Indice(const QButtonGroup* grupo);
    static void Marca(QButtonGroup* grupo, int indice);

    QHash<QObject*, std::function<void()>> m_saidas;
    QButtonGroup* m_mostraMedidas = nullptr;
    QButtonGroup* m_hipertenso = nullptr;
    bool m_ocupada = false;
};
