// The whole register within reach of the real main window's patients grid
// (offscreen) and of the recorders' patient chooser, on a register larger
// than the rows a grid holds: Home/End (Ctrl too) land on the first and the
// last patient of every order, Page Down and Page Up walk the whole list a
// page at a time onto the patient the whole list (read at once, in the same
// order) has there, the scroll bar spans the register and a thumb dragged to
// a place shows the patient at that place, and the rows held stay within
// their bound. The register holds long runs of equal values and of empty
// ones (NULL), and texts that differ from a run's value only past blanks.
#include "programateste.h"

#include "platform/datahora.h"
#include "recorders/ui/frmselecionapacienteexame.h"
#include "store/datamodule.h"
#include "store/modelopacientes.h"
#include "workflow/ui/paginacadastro.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int kPacientes = 2 * TModeloPacientes::kMaximoHavidas + 137;

// Record numbers around the run of "A": its value followed by blanks and
// more, the characters next to it, below and above the blank.
const QStringList kProntuariosVizinhos = {QStringLiteral("A 1"), QStringLiteral("A!"), QStringLiteral("A  ÿ"),
                                          QStringLiteral("Aÿ"),  QStringLiteral(" 7"), QStringLiteral("@1"),
                                          QStringLiteral("@"),   QStringLiteral("B"),  QStringLiteral("12")};

} // namespace

class TstCadastroInteiro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_j.reset(); }
    void teclasPercorremARegistroInteiro_data() { Ordens(); }
    void teclasPercorremARegistroInteiro();
    void barraAbrangeORegistro_data() { Ordens(); }
    void barraAbrangeORegistro();
    void seletorDoGravador_data() { Ordens(); }
    void seletorDoGravador();

private:
    static void Ordens();
    QList<qint64> ListaInteira(const QString& ordem);
    void Ordena(QTableView* grade, const QString& coluna);
    TModeloPacientes& Pacientes() { return pDataModule->pSQLClientDataSetPacientes; }
    qint64 Atual() { return Pacientes().Campo(QStringLiteral("ID")).ComoInteiro(); }
    static QScrollBar* Barra(QTableView* grade) { return grade->findChild<QScrollBar*>(QStringLiteral("pBarraPacientes")); }
    // The rows held are the whole list's slice at the place the list gives.
    void ConfereHavidas(const QList<qint64>& lista);
    void ArrastaBarra(QTableView* grade, int posicao);
    // Extremes and a thumb drag on 'grade', checked against the whole list.
    void Extremos(QTableView* grade, const QList<qint64>& lista);

    std::unique_ptr<TProgramaTeste> m_j;
};

void TstCadastroInteiro::Ordens()
{
    QTest::addColumn<QString>("ordem");
    for (const char* ordem : {"ID", "NOME", "DATANASCIMENTO", "PRONTUARIO"})
        QTest::newRow(ordem) << QString::fromLatin1(ordem);
}

void TstCadastroInteiro::initTestCase()
{
    m_j = std::make_unique<TProgramaTeste>();
    db::TConexao& c = pDataModule->pSQLConnection;
    db::TTransacao t(c);
    db::TConsulta q(c,
                    QStringLiteral("INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, SEXO, PRONTUARIO) "
                                   "VALUES (:ID, :NOME, :NASCIMENTO, 'F', :PRONTUARIO)"),
                    &t);
    for (int i = 1; i <= kPacientes; ++i) {
        // IDs out of step with every order; runs longer than a page of one
        // name, of no birth date, of one birth date, of one record number and
        // of none (empty and NULL).
        q.Param(QStringLiteral("ID")).AjustaInteiro((i * 389) % 100003);
        q.Param(QStringLiteral("NOME"))
            .AjustaTexto(i % 4 == 0 ? QStringLiteral("Maria Igual")
                                    : i % 4 == 1 ? QStringLiteral("Maria Igual%1%2").arg(i % 3 ? " " : "  ").arg(i % 7)
                                                 : QStringLiteral("Nome %1").arg((i * 37) % 500, 3, 10, QLatin1Char('0')));
        if (i % 3 == 0)
            q.Param(QStringLiteral("NASCIMENTO")).AjustaNulo();
        else
            q.Param(QStringLiteral("NASCIMENTO"))
                .AjustaDataHora(i % 3 == 1 ? datahora::CodificaData(1960, 5, 5)
                                           : datahora::CodificaData(1930 + i % 70, 1 + i % 12, 1 + i % 28));
        if (i % 5 < 2)
            q.Param(QStringLiteral("PRONTUARIO")).AjustaTexto(QString());
        else if (i % 5 == 2)
            q.Param(QStringLiteral("PRONTUARIO")).AjustaNulo();
        else if (i % 5 == 3)
            q.Param(QStringLiteral("PRONTUARIO")).AjustaTexto(QStringLiteral("A"));
        else
            q.Param(QStringLiteral("PRONTUARIO")).AjustaTexto(kProntuariosVizinhos[(i / 5) % kProntuariosVizinhos.size()]);
        q.Executa();
    }
    t.Confirma();
    QVERIFY(m_j->Clica("pBotaoPacientes"));
}

QList<qint64> TstCadastroInteiro::ListaInteira(const QString& ordem)
{
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("select ID from PACIENTES order by ") + ordem +
                        (ordem == QLatin1String("ID") ? QString() : QStringLiteral(", ID")));
    q.Abre();
    QList<qint64> r;
    for (; !q.Eof(); q.Proximo())
        r << q.Campo(0).ComoInteiro();
    return r;
}

void TstCadastroInteiro::Ordena(QTableView* grade, const QString& coluna)
{
    const auto* modelo = grade->model();
    for (int secao = 0; secao < modelo->columnCount(); ++secao)
        // The titles of either grid ("NOME", "Nome", "Data Nasc.", "Prontuário").
        if (modelo->headerData(secao, Qt::Horizontal).toString().startsWith(coluna.left(4), Qt::CaseInsensitive))
            emit grade->horizontalHeader()->sectionClicked(secao);
    QCOMPARE(Pacientes().PegaOrdem(), coluna);
}

void TstCadastroInteiro::ConfereHavidas(const QList<qint64>& lista)
{
    QVERIFY(Pacientes().Quantidade() <= TModeloPacientes::kMaximoHavidas);
    const int inicio = Pacientes().Inicio();
    QVERIFY(inicio >= 0 && inicio + Pacientes().Quantidade() <= lista.size());
    for (int i = 0; i < Pacientes().Quantidade(); ++i)
        QCOMPARE(Pacientes().Valor(i, QStringLiteral("ID")).toLongLong(), lista[inicio + i]);
}

void TstCadastroInteiro::ArrastaBarra(QTableView* grade, int posicao)
{
    QScrollBar* barra = Barra(grade);
    barra->setSliderDown(true);
    barra->setSliderPosition(posicao);
    barra->setSliderDown(false);
}

void TstCadastroInteiro::Extremos(QTableView* grade, const QList<qint64>& lista)
{
    QScrollBar* barra = Barra(grade);
    QVERIFY(barra && barra->isVisible());
    QVERIFY(!grade->verticalScrollBar()->isVisible());
    QTRY_COMPARE(barra->maximum() + barra->pageStep(), lista.size());

    for (auto [tecla, modificador] : {std::pair{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier},
                                      {Qt::Key_End, Qt::NoModifier}, {Qt::Key_Home, Qt::NoModifier}}) {
        QTest::keyClick(grade, tecla, modificador);
        const bool fim = tecla == Qt::Key_End;
        QCOMPARE(Atual(), fim ? lista.last() : lista.first());
        QCOMPARE(grade->currentIndex().row(), Pacientes().PegaLinhaAtual());
        QVERIFY(grade->viewport()->rect().contains(grade->visualRect(grade->currentIndex())));
        QTRY_COMPARE(barra->value(), fim ? barra->maximum() : 0);
        ConfereHavidas(lista);
    }
    // The thumb dragged to a place: the patient there on the grid's top,
    // current, and the bar stays there.
    for (double f : {0.5, 0.13, 0.87, 1.0, 0.0, 0.61}) {
        const int lugar = int(f * barra->maximum());
        ArrastaBarra(grade, lugar);
        QCOMPARE(Atual(), lista[lugar]);
        // On the grid's top (its own bar counts rows from there).
        QCOMPARE(grade->verticalScrollBar()->value(), Pacientes().PegaLinhaAtual());
        QVERIFY(grade->viewport()->rect().contains(grade->visualRect(grade->currentIndex())));
        QTRY_COMPARE(barra->value(), lugar);
        ConfereHavidas(lista);
    }
}

void TstCadastroInteiro::teclasPercorremARegistroInteiro()
{
    QFETCH(QString, ordem);
    QTableView* grade = m_j->Cadastro()->pDBGridPacientes;
    Ordena(grade, ordem);
    const QList<qint64> lista = ListaInteira(ordem);
    QCOMPARE(lista.size(), kPacientes);
    grade->setFocus();
    Extremos(grade, lista);

    // Page Down from the first patient to the last, then Page Up back: each
    // press a page on, onto the patient the whole list has there, the rows
    // held within their bound.
    QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
    const int passo = Barra(grade)->pageStep() - 1;
    QVERIFY(passo > 0);
    int lugar = 0;
    while (lugar < kPacientes - 1) {
        QTest::keyClick(grade, Qt::Key_PageDown);
        lugar = std::min(lugar + passo, kPacientes - 1);
        QCOMPARE(Atual(), lista[lugar]);
        QVERIFY(grade->viewport()->rect().contains(grade->visualRect(grade->currentIndex())));
        ConfereHavidas(lista);
    }
    while (lugar > 0) {
        QTest::keyClick(grade, Qt::Key_PageUp);
        lugar = std::max(lugar - passo, 0);
        QCOMPARE(Atual(), lista[lugar]);
        QVERIFY(grade->viewport()->rect().contains(grade->visualRect(grade->currentIndex())));
        ConfereHavidas(lista);
    }
    QCOMPARE(m_j->mensagens.Quantidade(), 0);
}

void TstCadastroInteiro::barraAbrangeORegistro()
{
    QFETCH(QString, ordem);
    TPaginaCadastro* cadastro = m_j->Cadastro();
    QTableView* grade = cadastro->pDBGridPacientes;
    Ordena(grade, ordem);
    const QList<qint64> lista = ListaInteira(ordem);
    // A patient found far down: the bar shows the place of the grid's top.
    QLineEdit* busca = cadastro->pEditLocalizarNomePaciente;
    busca->clear();
    QTest::keyClicks(busca, QStringLiteral("Nome 4"));
    const int achado = int(lista.indexOf(Atual()));
    QVERIFY(achado > 0);
    QScrollBar* barra = Barra(grade);
    QTRY_COMPARE(barra->value(), Pacientes().Inicio() + grade->rowAt(0));
    QCOMPARE(grade->model()->index(grade->rowAt(0), 0).data().toLongLong(), lista[barra->value()]);
    ConfereHavidas(lista);
    // The grid's own scrolling moves the bar with it.
    grade->verticalScrollBar()->setValue(grade->verticalScrollBar()->value() + 3);
    QTRY_COMPARE(barra->value(), Pacientes().Inicio() + grade->rowAt(0));
    QCOMPARE(grade->model()->index(grade->rowAt(0), 0).data().toLongLong(), lista[barra->value()]);
    // The bar's arrows move the rows one place (the top patient current).
    const int antes = barra->value();
    barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(Atual(), lista[antes + 1]);
    QTRY_COMPARE(barra->value(), antes + 1);
    busca->clear();
}

void TstCadastroInteiro::seletorDoGravador()
{
    QFETCH(QString, ordem);
    Pacientes().Fecha();
    Pacientes().Abre();
    TpFrmSelecionaPacienteExame d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTableView* grade = d.pDBGridPacientes;
    if (ordem == QLatin1String("ID"))
        QVERIFY(Pacientes().OrdenaPor(ordem)); // the chooser shows no ID column
    else
        Ordena(grade, ordem);
    const QList<qint64> lista = ListaInteira(ordem);
    grade->setFocus();
    Extremos(grade, lista);
    QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(grade, Qt::Key_PageDown);
    QCOMPARE(Atual(), lista[Barra(grade)->pageStep() - 1]);
    d.suiButtonCancelarClick();
}

QTEST_MAIN(TstCadastroInteiro)
#include "tst_cadastrointeiro.moc"
