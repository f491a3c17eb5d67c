#pragma once
// The exam panel's bottom bar (suiPanelBaseMedidas) under the analysis
// pages: "Voltar", "Ok", "Cancelar" and "Próximo" centred on the eighths
// of its width; "Voltar"/"Próximo" move to the nearest visible page. The
// bar also holds the pages' change rule (a hidden page is never left on
// screen), since the moves it makes rely on it.
#include <QWidget>
#include <functional>

class QPushButton;
class QTabWidget;
class TMolduraFluxo;

// The nearest visible analysis page before / after the active one; the
// page stays when there is none. Both beep either way.
void VoltaPaginaAnalise(QTabWidget* abas);
void AvancaPaginaAnalise(QTabWidget* abas);
// What beeps (the system beep); tests count the beeps through it.
std::function<void()>& BipePaginaAnalise();

class TBarraExame : public QWidget {
    Q_OBJECT
public:
    explicit TBarraExame(TMolduraFluxo& moldura, QWidget* pai = nullptr);

    void pBotaoVoltarClick();
    void pBotaoProximoClick();
    // A page of suiPageControlAnalise became active.
    void suiPageControlAnaliseTabActive(int indice);
    void suiPanelBaseMedidasResize();

    QPushButton* pBotaoVoltar = nullptr;
    QPushButton* pBotaoOkExame = nullptr;
    QPushButton* pBotaoCancelarExame = nullptr;
    QPushButton* pBotaoProximo = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTabWidget* Analise() const;
    TMolduraFluxo& m_moldura;
};
