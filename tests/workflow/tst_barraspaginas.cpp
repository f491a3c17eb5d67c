// The bottom bars of the patient page and of the patient register, placed
// by their own width and placed again when it changes: the patient bar's
// Ok 40 from the left, "Ok e Novo Exame" centred and Cancelar 40 from the
// right; the register bar's Ok centred.
#include "moldurafalsa.h"
#include "workflow/ui/barrabotoes.h"
#include "workflow/ui/paginacadastro.h"
#include "workflow/ui/paginapaciente.h"

#include <QPushButton>
#include <QtTest>

namespace {
// The centre of a button across the bar, in whole pixels as the rule
// divides.
int Centro(const QPushButton* b) { return b->x() + b->width() / 2; }

// Shows the page 600 wide, then 'largura' wide, and checks its bar at each.
template <class TPagina>
void NasDuasLarguras(int largura, const char* barra, const std::function<void(TPagina&, int)>& confere)
{
    TMolduraFalsa moldura;
    TPagina p(moldura);
    p.resize(600, 500);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    auto* b = p.template findChild<TBarraBotoes*>(QLatin1String(barra));
    QVERIFY(b);
    for (int w : {600, largura}) {
        p.resize(w, 500);
        QTRY_COMPARE(b->width(), w);
        for (QPushButton* botao : b->template findChildren<QPushButton*>()) {
            QVERIFY(botao->isVisible());
            QVERIFY(b->rect().contains(botao->geometry()));
        }
        confere(p, w);
    }
}
} // namespace

class TstBarrasPaginas : public QObject {
    Q_OBJECT
private slots:
    void barraPaciente_data();
    void barraPaciente();
    void barraCadastro_data() { barraPaciente_data(); }
    void barraCadastro();
};

void TstBarrasPaginas::barraPaciente_data()
{
    QTest::addColumn<int>("largura");
    QTest::newRow("1024") << 1024;
    QTest::newRow("777") << 777;
}

void TstBarrasPaginas::barraPaciente()
{
    QFETCH(int, largura);
    NasDuasLarguras<TPaginaPaciente>(largura, "suiPanelParteBaixoPaciente", [](TPaginaPaciente& p, int w) {
        QCOMPARE(p.pBotaoOkPaciente->x(), 40);
        QVERIFY(qAbs(Centro(p.pBotaoOKeNovoExame) - w / 2) <= 1);
        QCOMPARE(p.pBotaoCancelarPaciente->x() + p.pBotaoCancelarPaciente->width(), w - 40);
    });
}

void TstBarrasPaginas::barraCadastro()
{
    QFETCH(int, largura);
    NasDuasLarguras<TPaginaCadastro>(largura, "pPanelBaseCadastro", [](TPaginaCadastro& p, int w) {
        QVERIFY(qAbs(Centro(p.suiButtonOkCadastro) - w / 2) <= 1);
    });
}

QTEST_MAIN(TstBarrasPaginas)
#include "tst_barraspaginas.moc"
