#pragma once
// The protocol, period and period-type library windows apart from their
// widgets. Each window's state (what every control shows) is a plain
// structure; the settings controller's library operations fill it, as they
// would fill the window, and the form classes below hold the windows'
// handlers. A window mirrors its state after every handler.
#include "settings/limitestexto.h"

#include <QList>
#include <QString>
#include <QStringList>

// A grid row: name, start and end of a period.
using TLinhaPeriodo = QStringList;

struct TTelaProtocolos {
    int ModoEdicao = 0; // 0 browsing, 10 editing the current protocol, 20 a new one
    int Pagina = 0;     // 0 browsing, 1 editing
    QString Legenda = QStringLiteral("Protocolos");
    QString Foco;       // object name of the control that gets the focus

    // Browsing page.
    QStringList Protocolos; // pComboBoxProtocolos
    int IndiceProtocolo = -1;
    bool AlterarHabilitado = false, ExcluirHabilitado = false;
    QString InformaObservacoes;
    QList<TLinhaPeriodo> InformaPeriodos; // rows under the header
    int PaginaInformaTipo = 0;            // 0 MAPA, 1 MRPA
    int InformaDuracao = -1;              // index in DuracoesMAPA()
    bool InformaMAPATradicional = false, InformaEfetuarDesenco = false;
    QString InformaDuracaoMRPA, InformaDescarte;
    int InformaTipoDuracao = -1, InformaTipoDescarte = -1;
    bool InformaMRPATradicional = false;
    bool TipoHabilitado = false; // the "Tipo de Protocolo" picture: enabled for MRPA

    // Editing page.
    QString NomeProtocolo, Observacoes;
    QStringList ListaPeriodos; // pComboBoxListaPeriodos
    int IndiceListaPeriodos = -1;
    QList<TLinhaPeriodo> Periodos; // editing grid, rows under the header
    int LinhaPeriodo = -1;         // the grid's current row under the header
    int PaginaTipo = 0;
    int Duracao = -1; // index in DuracoesMAPA()
    bool MAPATradicional = false, EfetuarDesenco = false;
    QString DuracaoMRPA, Descarte;
    int TipoDuracao = -1, TipoDescarte = -1;
    bool MRPATradicional = false;
    bool AdicionaPeriodoHabilitado = true, ExcluirPeriodoHabilitado = true;
    bool TipoEdicaoHabilitado = false;

    static QStringList DuracoesMAPA(); // "24 Horas" … "51 Horas"
    static QStringList TiposDuracao(); // "Dias", "Horas"
    static QStringList TiposDescarte(); // "Dias após o inicio", "Horas após o inicio"
};

struct TTelaPeriodos {
    int ModoEdicao = 0;
    int Pagina = 0;
    QString Foco;

    QStringList Periodos; // pComboBoxListaPeriodos
    int IndicePeriodo = -1;
    bool AlterarHabilitado = false, ExcluirHabilitado = false;
    QStringList InformaTipos; // pComboBoxInformaTipoPeriodo
    int InformaIndiceTipo = -1;
    QString InformaHoraInicial, InformaHoraFinal, InformaIntervalo;
    bool InformaBip = false;

    QString NomePeriodo, HoraInicial, HoraFinal;
    QStringList Tipos; // pComboBoxTipoPeriodo
    int IndiceTipo = -1;
    QStringList Intervalos; // pComboIntervalo
    int IndiceIntervalo = -1;
    bool Bip = false;
};

struct TTelaTiposPeriodos {
    int ModoEdicao = 0;
    int Pagina = 0;
    QString Foco;

    QStringList Tipos; // pComboBoxListaTiposPeriodos
    int IndiceTipo = -1;
    bool AlterarHabilitado = false, ExcluirHabilitado = false;
    TLimitesTexto InformaLimites;
    int InformaTipo = -1; // 0 "Vigilia", 1 "Sono"

    QString NomeTipo;
    TLimitesTexto Limites;
    int Tipo = 0;
    bool NomeETipoHabilitados = true; // off for the "total" type
};

// Handlers of "Protocolos". The window copies what the user typed into the
// state before each handler and shows the state after it.
class TFormProtocolos {
public:
    TFormProtocolos();
    ~TFormProtocolos();
    TFormProtocolos(const TFormProtocolos&) = delete;
    TFormProtocolos& operator=(const TFormProtocolos&) = delete;

    TTelaProtocolos Tela;

    void FormShow();
    void pComboBoxProtocolosChange(int indice);
    void pBotaoNovoClick();
    void pBotaoAlterarClick();
    void pBotaoExcluirClick();
    void pBotaoOkEdicaoClick();
    void pBotaoCancelarEdicaoClick();
    void pBotaoAdicionaPeriodoClick();
    void pBotaoExcluirPeriodoClick();
    void pCheckBoxMAPATradicionalClick(bool marcado);
    // The bottom "&Ok": saves the settings; true when the window may close.
    bool pBotaoOKClick();
};

class TFormPeriodos {
public:
    TFormPeriodos();
    ~TFormPeriodos();
    TFormPeriodos(const TFormPeriodos&) = delete;
    TFormPeriodos& operator=(const TFormPeriodos&) = delete;

    TTelaPeriodos Tela;

    void FormShow();
    void pComboBoxListaPeriodosChange(int indice);
    void pBotaoNovoClick();
    void pBotaoAlterarClick();
    void pBotaoExcluirClick();
    void pBotaoOkEdicaoClick();
    void pBotaoCancelarEdicaoClick();
    void pBotaoEditaTiposPeriodosClick();
    bool pBotaoOKClick();
};

class TFormTiposPeriodos {
public:
    TFormTiposPeriodos();
    ~TFormTiposPeriodos();
    TFormTiposPeriodos(const TFormTiposPeriodos&) = delete;
    TFormTiposPeriodos& operator=(const TFormTiposPeriodos&) = delete;

    TTelaTiposPeriodos Tela;

    void FormShow();
    void pComboBoxListaTiposPeriodosChange(int indice);
    void pBotaoNovoClick();
    void pBotaoAlterarClick();
    void pBotaoExcluirClick();
    void pBotaoOkEdicaoClick();
    void pBotaoCancelarEdicaoClick();
    bool pBotaoOKClick();

private:
    // The form opened from the period form's "..." sits over it.
    TTelaTiposPeriodos* m_anterior = nullptr;
};

// Times of day of the periods: "hh:mm" from 00:00 to 23:59; the start
// digit of the hour may be left blank (" 6:00"). False for anything else,
// a blank field ("  :  ") included.
bool LeHorario(const QString& texto, int& hora, int& minuto);
// The text stored for a time the user typed ("06:00").
QString FormataHorario(int hora, int minuto);
// One minute later, across midnight ("23:59" → "00:00"); texts that are
// not a time answer themselves.
QString SomaUmMinuto(const QString& horario);
