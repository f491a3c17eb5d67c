/*
 * Holds an ambulatory or home blood pressure exam in memory and declares how it reaches the
 * database. The work is split between two classes: TExameMRPA keeps the values, the readings, the
 * periods and the hourly means, while its base TExameMRPAPersistente reads and writes them through
 * a pointer to that same exam. A load fills the columns through the setters and then builds the
 * three child collections from their own tables. The calculated figures are stored properties like
 * the others, so a loaded exam gets them back from its row, and Recalcula is what derives them
 * again from the readings.
 */
#pragma once
// The ambulatory (MAPA, MAPA TR, MAPA TC) and home (MRPA) exam: its data,
// readings, periods with their statistics, hourly means and the
// recalculation that turns readings into the numbers of the report.
#include "exam/exame.h"
#include "exam/mediahoraria.h"
#include "exam/mediamedidas.h"
#include "store/propriedade.h"

class TMedida;
class TPeriodo;
class TProtocoloMRPA;
class TExameMRPA;

// Storage of the exam (table EXAMES) with its readings, period statistics
// and hourly means, each operation in one transaction.
class TExameMRPAPersistente : public TExame {
public:
    // Only the address may be kept here: TExameMRPA derives from this class, so its own members do
    // not exist yet while this constructor runs. The pointer must be the very exam under
    // construction, because a load sets the ID on 'this' and then asks m_exameMRPA for it to find
    // the children.
    explicit TExameMRPAPersistente(TExameMRPA* exame) : m_exameMRPA(exame) {}
    // Writes the report date (now, to the minute) of the stored row 'id'.
    void GravaDataLaudo(int id);

protected:
    // An 'id' without a row leaves the exam as it was, its ID included, and raises no error.
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

private:
    // Reads the same columns for both values of 'doDataSet'; the flag only moves the moment at
    // which the protocol, the sent flags and the DICOM fields are set.
    void LeColunas(const db::TRegistro& r, bool doDataSet);
    void CarregaFilhos();
    // With 'insere' the 'id' is ignored and a new one is taken; otherwise 'id' selects the row to
    // update.
    void GravaLinha(bool insere, int id);
    TExameMRPA* m_exameMRPA;
};

// The base class reaches these values through public methods only, so a new stored value needs a
// getter for the save and a setter for the load, besides its column in the storage code.
class TExameMRPA : public TExameMRPAPersistente {
public:
    // A float holds -9999 exactly, so comparing with == is reliable, also after the float to
    // double to float trip that stored values make.
    static constexpr float kNaoCalculavel = -9999.0f;
    static inline const QString kEventoTrocaBaterias = QStringLiteral("EVENTO - Troca de Baterias");

    TExameMRPA();
    ~TExameMRPA() override;

    // ---- common interface
    TDateTime PegaDataExame() const override { return m_dataExame; }
    // The load calls this before AjustaDataFinalExame, so whatever this does to the end, the
    // stored end is the one that remains.
    void AjustaDataExame(TDateTime t) override;
    TDateTime PegaDataFinalExame() const override { return m_dataFinalExame; }
    // Stores the end as given (a stored end read back never moves); a new
    // end judges every reading's statistics flag again.
    void AjustaDataFinalExame(TDateTime t) override;
    QString PegaIndicacao() const override { return m_indicacao; }
    void AjustaIndicacao(const QString& v) override { Muda(m_indicacao, v); }
    QString PegaMedicamentosEmUso() const override { return m_medicamentos; }
    void AjustaMedicamentosEmUso(const QString& v) override { Muda(m_medicamentos, v); }
    QString PegaObsPaciente() const override { return m_obsPaciente; }
    void AjustaObsPaciente(const QString& v) override { Muda(m_obsPaciente, v); }
    QString PegaObsExame() const override { return m_obsExame; }
    void AjustaObsExame(const QString& v) override { Muda(m_obsExame, v); }
    QString PegaMedicoSolicitante() const override { return m_medicoSolicitante; }
    void AjustaMedicoSolicitante(const QString& v) override { Muda(m_medicoSolicitante, v); }
    QString PegaConvenio() const override { return m_convenio; }
    void AjustaConvenio(const QString& v) override { Muda(m_convenio, v); }
    float PegaPeso() const override { return m_peso; }
    void AjustaPeso(float v) override { Muda(m_peso, v); }
    float PegaAltura() const override { return m_altura; }
    void AjustaAltura(float v) override { Muda(m_altura, v); }
    float PegaIMC() const override { return m_imc; }
    void AjustaIMC(float v) override { Muda(m_imc, v); }
    TUsuario* PegaResponsavel() const override { return m_responsavel; }
    void AjustaResponsavel(TUsuario* u) override { Muda(m_responsavel, u); }
    int PegaTipoExame() const override { return m_tipoExame; }
    void AjustaTipoExame(int v) override { Muda(m_tipoExame, v); }
    QByteArray PegaLaudo() const override { return m_laudo; }
    void AjustaLaudo(const QByteArray& laudo) override;
    const QStringList* PegaListaVariaveis() const override { return &m_variaveis; }
    QString PegaValorVariavel(const QString& marcador) override;
    void MontaListaVariaveis() override;

    // ---- own values
    PROPRIEDADE(int, StatusExame, m_statusExame)
    PROPRIEDADE(int, HipertensoPrimario, m_hipertensoPrimario)
    PROPRIEDADE(int, MaiorPASDoExame, m_maiorPAS)
    PROPRIEDADE(int, MenorPASDoExame, m_menorPAS)
    PROPRIEDADE(int, MaiorPADDoExame, m_maiorPAD)
    PROPRIEDADE(int, MenorPADDoExame, m_menorPAD)
    PROPRIEDADE(int, MaiorFCDoExame, m_maiorFC)
    PROPRIEDADE(int, MenorFCDoExame, m_menorFC)
    PROPRIEDADE(int, MaiorMAPDoExame, m_maiorMAP)
    PROPRIEDADE(int, MenorMAPDoExame, m_menorMAP)
    PROPRIEDADE(TDateTime, HoraMaiorPASExame, m_horaMaiorPAS)
    PROPRIEDADE(TDateTime, HoraMenorPASExame, m_horaMenorPAS)
    PROPRIEDADE(TDateTime, HoraMaiorPADExame, m_horaMaiorPAD)
    PROPRIEDADE(TDateTime, HoraMenorPADExame, m_horaMenorPAD)
    PROPRIEDADE(TDateTime, HoraMaiorMAPExame, m_horaMaiorMAP)
    PROPRIEDADE(TDateTime, HoraMenorMAPExame, m_horaMenorMAP)
    PROPRIEDADE(TDateTime, HoraMaiorFCExame, m_horaMaiorFC)
    PROPRIEDADE(TDateTime, HoraMenorFCExame, m_horaMenorFC)
    PROPRIEDADE(int, TempoMonitorizacao, m_tempoMonitorizacao)
    PROPRIEDADE(QString, NomeParaExportacao, m_nomeParaExportacao)
    PROPRIEDADE(QString, HoraInicialMonitorizacao, m_horaInicialMonitorizacao)
    PROPRIEDADE(bool, MostraMedidas, m_mostraMedidas)
    PROPRIEDADE(int, PressaoMaxima, m_pressaoMaxima)
    PROPRIEDADE(int, TipoManguito, m_tipoManguito)
    PROPRIEDADE(float, DescensoPAS, m_descensoPAS)
    PROPRIEDADE(float, DescensoPAD, m_descensoPAD)
    PROPRIEDADE(float, DescensoPAM, m_descensoPAM)
    PROPRIEDADE(float, DescensoFC, m_descensoFC)
    PROPRIEDADE(float, AscensaoPAS, m_ascensaoPAS)
    PROPRIEDADE(int, TotalMedidas, m_totalMedidas)
    PROPRIEDADE(int, TotalMedidasValidas, m_totalValidas)
    PROPRIEDADE(int, TotalMedidasInvalidas, m_totalInvalidas)
    PROPRIEDADE(float, PercentualMedidasValidas, m_percentualValidas)
    PROPRIEDADE(bool, ExameEnviado, m_exameEnviado)
    PROPRIEDADE(bool, LaudoEnviado, m_laudoEnviado)
    PROPRIEDADE(QString, DcmPatientId, m_dcmPatientId)
    PROPRIEDADE(QString, DcmAccessionNumber, m_dcmAccessionNumber)
    PROPRIEDADE(QString, DcmPatientName, m_dcmPatientName)
    PROPRIEDADE(QString, DcmStudyInstanceUID, m_dcmStudyInstanceUID)
    PROPRIEDADE(int, DcmStatusExame, m_dcmStatusExame)
    PROPRIEDADE(int, DcmExameDicom, m_dcmExameDicom)
    PROPRIEDADE(QString, DcmReqProcDesc, m_dcmReqProcDesc)
    PROPRIEDADE(QString, DcmPatientSize, m_dcmPatientSize)
    PROPRIEDADE(QString, DcmPatientWeight, m_dcmPatientWeight)
    PROPRIEDADE(QString, DcmModality, m_dcmModality)
    PROPRIEDADE(QString, Gravador, m_gravador)
    PROPRIEDADE(QString, Firmware, m_firmware)

    TDateTime PegaDataLaudo() const { return m_dataLaudo; }
    // Assigns directly, without Muda. DATALAUDO is not among the columns of the insert or the
    // update, so saving the exam does not write this value; the two GravaDataLaudo methods exist
    // for that.
    void AjustaDataLaudo(TDateTime t) { m_dataLaudo = t; }
    // Writes the report date of this exam at once and keeps it here.
    void GravaDataLaudo();
    // The index and its r2 belong together and are set in one call; the exam's row has no column
    // for them here, so a load does not bring them back.
    void AjustaIARA(float indice, float r2);
    float PegaIARA() const { return m_iara; }
    float PegaIARAR2() const { return m_iaraR2; }

    // ---- protocol, readings
    TProtocoloMRPA* PegaProtocolo() const { return m_protocolo; }
    void AjustaProtocolo(TProtocoloMRPA* protocolo);
    // The end one protocol duration after 'inicio'; a home exam counted in
    // days ends at 23:59 of the day before (no protocol: 'inicio').
    TDateTime FimPeloProtocolo(TDateTime inicio) const;
    // Attaches a protocol as stored, without rebuilding anything (loading).
    void AtribuiProtocolo(TProtocoloMRPA* protocolo) { m_protocolo = protocolo; }
    void AjustaInicioFimPelasMedidas();
    // Five integers in a row (pas, pad, fc, map, pp) and then four flags: the compiler accepts
    // them in any order, so a swapped pair goes unnoticed. Check each call against this list.
    bool AdicionaMedida(TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam, bool consultorio,
                        bool arritmia, bool estatisticas, const QString& obs, const QString& tipo,
                        const QByteArray& formaDeOnda = QByteArray());
    // Takes neither 'tipo' nor the waveform, unlike AdicionaMedida, so an edit has no way to
    // supply new ones.
    bool AlteraMedida(TMedida* medida, TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam,
                      bool consultorio, bool arritmia, bool estatisticas, const QString& obs);
    void RemoveMedida(TMedida* medida);
    void RemoveMedidasExcetoConsultorio();
    // Static, so the verdict rests on the values passed and not on an exam; heart rate and mean
    // pressure take no part in it.
    static bool EhMedidaInvalida(int pas, int pad, int pp, const QString& obs);
    bool EstaDentroDoExame(TDateTime t) const;
    bool EstaNoDescarte(TDateTime t) const;
    static TDateTime Arredonda(TDateTime t);
    void AjustaPrecisaRecalcular(bool precisa);
    bool PegaPrecisaRecalcular() const { return m_precisaRecalcular; }

    // Gives out the exam's own collection, not a copy. Loading the exam again deletes its items,
    // so a TMedida pointer taken from here must not be kept across a load; the same holds for
    // periods and hourly means.
    TColecaoDeObjetosPersistentes& PegaMedidas() { return m_medidas; }
    const TColecaoDeObjetosPersistentes& PegaMedidas() const { return m_medidas; }
    TColecaoDeObjetosPersistentes& PegaMediasHorarias() { return m_mediasHorarias; }
    TColecaoDeObjetosPersistentes& PegaPeriodos() { return m_periodos; }
    const TColecaoDeObjetosPersistentes& PegaPeriodos() const { return m_periodos; }
    TMedida* PegaMedida(int i) const;
    TMediaMedidas* PegaPeriodo(int i) const;
    TMediaHoraria* PegaMediaHoraria(int i) const;

    // ---- periods
    void MontaPeriodos();
    void AdicionaPeriodo(const TPeriodo& periodo);
    void AlteraPeriodo(int indice, const QString& nome, const QString& horaInicial, const QString& horaFinal,
                       const TLimites& limites, int intervalo, int tipoPeriodo, bool bip);
    void RemovePeriodo(int indice);
    TMediaMedidas* PegaPeriodoSelecionado();
    // Keeps a borrowed pointer to one of the periods. A load clears it, since the period it
    // pointed at has been deleted by then.
    void AjustaPeriodoSelecionado(TMediaMedidas* periodo) { m_periodoSelecionado = periodo; }
    const TMediaMedidas::TFaixas& PegaFCPorFaixasDoPeriodo();
    const TMediaMedidas::TFaixas& PegaPASPorFaixasDoPeriodo();
    const TMediaMedidas::TFaixas& PegaPADPorFaixasDoPeriodo();
    bool EstaNoPeriodo(const TMediaMedidas& periodo, const TMedida& medida) const;
    static bool EstaNoPeriodo(const QString& horaInicial, const QString& horaFinal, TDateTime t);
    int PegaLimitePorHorario(TDateTime t, bool pas) const;
    static int ComparaPeriodosPorHoraInicial(TObjetoPersistente* a, TObjetoPersistente* b);

    // ---- recalculation
    void Recalcula();

protected:
    uint8_t PegaEstadoDosFilhos() const override;

private:
    int QuantidadeConsiderada() const;
    void CalculaPeriodo(int indice, int n);
    void CalculaDescenso();
    void CalculaAscensaoMatinal(int n);
    void CalculaTotais(int n);
    void CalculaMediasHorarias(int n);
    void ClassificaMediasHorarias();
    void OrdenaMedidas();
    void OrdenaPeriodos();

    QStringList m_variaveis;
    QString m_indicacao, m_medicamentos, m_obsExame, m_medicoSolicitante, m_convenio, m_obsPaciente;
    QString m_horaInicialMonitorizacao;
    bool m_precisaRecalcular = false;
    bool m_mostraMedidas = false;
    int m_statusExame = 0;
    // The extremes start inverted, maximum below minimum, so that comparing with a first reading
    // replaces both: 120 is above 0 and below 300. An exam whose extremes were never set is
    // therefore saved with 0 and 300, which are not measured values.
    int m_maiorPAS = 0, m_menorPAS = 300, m_maiorPAD = 0, m_menorPAD = 300;
    int m_maiorFC = 0, m_menorFC = 300, m_maiorMAP = 0, m_menorMAP = 300;
    TDateTime m_horaMaiorPAS = 0, m_horaMenorPAS = 0, m_horaMaiorPAD = 0, m_horaMenorPAD = 0;
    TDateTime m_horaMaiorMAP = 0, m_horaMenorMAP = 0, m_horaMaiorFC = 0, m_horaMenorFC = 0;
    int m_tempoMonitorizacao = 0, m_pressaoMaxima = 0, m_tipoManguito = 0;
    int m_tipoExame = 0;
    QString m_nomeParaExportacao;
    int m_totalMedidas = 0, m_totalValidas = 0, m_totalInvalidas = 0;
    float m_percentualValidas = 0;
    TDateTime m_dataExame = 0, m_dataFinalExame = 0, m_dataLaudo = 0;
    QByteArray m_laudo;
    // Null until set, and also after a load when there is no current configuration to look users
    // up in. The save refuses an exam without it, and m_protocolo follows the same rule.
    TUsuario* m_responsavel = nullptr;
    TMediaMedidas* m_periodoSelecionado = nullptr;
    float m_peso = 0, m_altura = 0, m_imc = 0;
    float m_descensoPAS = 0, m_descensoPAD = 0, m_descensoPAM = 0, m_descensoFC = 0, m_ascensaoPAS = 0;
    // Starts at -1, not 0, so an exam where nobody set it is stored as -1 and stays distinct from
    // one set to 0.
    int m_hipertensoPrimario = -1;
    bool m_exameEnviado = false, m_laudoEnviado = false;
    QString m_dcmPatientId, m_dcmAccessionNumber, m_dcmPatientName, m_dcmStudyInstanceUID;
    int m_dcmStatusExame = 0, m_dcmExameDicom = 0;
    QString m_dcmReqProcDesc, m_dcmPatientSize, m_dcmPatientWeight, m_dcmModality;
    QString m_gravador, m_firmware;
    float m_iara = 0, m_iaraR2 = 0;
    TProtocoloMRPA* m_protocolo = nullptr;
    // As members of the derived class these are built after the storage base and destroyed before
    // it, so neither the constructor nor the destructor of the base may touch them.
    TColecaoDeObjetosPersistentes m_medidas, m_mediasHorarias, m_periodos;
};
