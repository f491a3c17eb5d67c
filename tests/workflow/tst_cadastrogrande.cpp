// The patient register of the real main window (offscreen) on a register
// larger than the rows its grid reads at a time: in every order the grid
// can take, a search by name, birth date or record number lands on the row
// the whole list (read at once, in the same order) gives, the rows held are
// a slice of that list, and reading on from there both ways gives the whole
// list again. The register holds what older stations leave too: names
// differing only by case or accents, ties, empty and missing values.
#include "programateste.h"

#include "platform/datahora.h"
#include "store/datamodule.h"
#include "store/modelopacientes.h"
#include "workflow/ui/paginacadastro.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int kPacientes = 2 * TModeloPacientes::kLinhasPorPagina + 57;

const QStringList kNomes = {QStringLiteral("Silva"),  QStringLiteral("silvana"), QStringLiteral("José"),
                            QStringLiteral("JOSÉ"),   QStringLiteral("josé"),    QStringLiteral("Jose"),
                            QStringLiteral("Érica"),  QStringLiteral("érica"),   QStringLiteral("Ângela"),
                            QStringLiteral("Zélia"),  QStringLiteral("Öscar"),   QStringLiteral("Ana"),
                            QStringLiteral("BRUNO"),  QStringLiteral("Carla"),   QStringLiteral("Débora")};

// A row of the whole list.
struct TLinhaLista {
    qint64 id;
    QVariant nome, nascimento, prontuario;
};

} // namespace

class TstCadastroGrande : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_j.reset(); }
    void localizaNaOrdemDaGrade_data();
    void localizaNaOrdemDaGrade();
    void leituraNasDuasDirecoesDaALista_data();
    void leituraNasDuasDirecoesDaALista();
    void pacienteGravadoFicaSelecionado();

private:
    QList<TLinhaLista> ListaInteira(const QString& ordem);
    void Ordena(const QString& coluna);
    // Typed key by key into the search box of 'busca' (emptied first).
    void Digita(const QString& busca, const QString& texto);
    static int Primeira(const QList<TLinhaLista>& lista, const QString& busca, const QString& texto);
    TModeloPacientes& Pacientes() { return pDataModule->pSQLClientDataSetPacientes; }
    QList<qint64> IdsHavidos();

    std::unique_ptr<TProgramaTeste> m_j;
    qint64 m_idComExame = 0;
};

void TstCadastroGrande::initTestCase()
{
    m_j = std::make_unique<TProgramaTeste>();
    db::TConexao& c = pDataModule->pSQLConnection;
    db::TTransacao t(c);
    for (int i = 1; i <= kPacientes; ++i) {
        db::TConsulta q(c,
                        QStringLiteral("INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, SEXO, PRONTUARIO) "
                                       "VALUES (:ID, :NOME, :NASCIMENTO, 'F', :PRONTUARIO)"),
                        &t);
        q.Param(QStringLiteral("ID")).AjustaInteiro(1000 + i);
        // Names repeat every 60 patients (ties), spread over the alphabet;
        // half of them start alike ("Maria"), more than a search sorts.
        q.Param(QStringLiteral("NOME"))
            .AjustaTexto((i % 2 ? QStringLiteral("Maria ") : QString()) + kNomes[(i * 7) % kNomes.size()] +
                         QStringLiteral(" %1").arg((i * 37) % 60, 2, 10, QLatin1Char('0')));
        if (i % 41 == 0)
            q.Param(QStringLiteral("NASCIMENTO")).AjustaNulo();
        else
            q.Param(QStringLiteral("NASCIMENTO")).AjustaDataHora(datahora::CodificaData(1950 + i % 9, 1 + i % 12, 1 + i % 5));
        if (i % 5 == 0)
            q.Param(QStringLiteral("PRONTUARIO")).AjustaTexto(QString());
        else if (i % 13 == 0)
            q.Param(QStringLiteral("PRONTUARIO")).AjustaNulo();
        else
            q.Param(QStringLiteral("PRONTUARIO")).AjustaTexto((i % 3 ? QStringLiteral("a") : QStringLiteral("A")) +
                                                               QString::number((i * 53) % 400));
        q.Executa();
    }
    // The one patient with an exam: the first "Öscar" of the register.
    m_idComExame = 1000 + 1;
    while (!(kNomes[(int(m_idComExame - 1000) * 7) % kNomes.size()] == QStringLiteral("Öscar")))
        ++m_idComExame;
    db::TConsulta e(c,
                    QStringLiteral("INSERT INTO EXAMESITB (ID, IDPACIENTE, IDRESPONSAVEL, DATAEXAME, TIPOEXAME) "
                                   "VALUES (1, :ID, 1, CURRENT_TIMESTAMP, 2)"),
                    &t);
    e.Param(QStringLiteral("ID")).AjustaInteiro(m_idComExame);
    e.Executa();
    t.Confirma();
    QVERIFY(m_j->Clica("pBotaoPacientes"));
}

QList<TLinhaLista> TstCadastroGrande::ListaInteira(const QString& ordem)
{
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("select ID, NOME, DATANASCIMENTO, PRONTUARIO from PACIENTES order by ") + ordem +
                        (ordem == QLatin1String("ID") ? QString() : QStringLiteral(", ID")));
    q.Abre();
    QList<TLinhaLista> r;
    for (; !q.Eof(); q.Proximo())
        r << TLinhaLista{q.Campo(0).ComoInteiro(), q.Campo(1).Valor(), q.Campo(2).Valor(), q.Campo(3).Valor()};
    return r;
}

// The first row, in the list's order, that a search of the register moves
// to: a text that starts the name or record number in any case, a birth
// date on the same day. -1: none.
int TstCadastroGrande::Primeira(const QList<TLinhaLista>& lista, const QString& busca, const QString& texto)
{
    for (int i = 0; i < lista.size(); ++i) {
        const TLinhaLista& l = lista[i];
        if (busca == u"nascimento") {
            // The digits typed into the date mask.
            const QDate d = QDate::fromString(texto, QStringLiteral("ddMMyyyy"));
            if (!l.nascimento.isNull() && l.nascimento.toDateTime().date() == d)
                return i;
        } else {
            const QVariant& v = busca == u"nome" ? l.nome : l.prontuario;
            if (!v.isNull() && v.toString().startsWith(texto, Qt::CaseInsensitive))
                return i;
        }
    }
    return -1;
}

void TstCadastroGrande::Ordena(const QString& coluna)
{
    QTableView* grade = m_j->Cadastro()->pDBGridPacientes;
    const int secao = Pacientes().Campos().indexOf(coluna);
    QVERIFY(secao >= 0);
    emit grade->horizontalHeader()->sectionClicked(secao);
    QCOMPARE(Pacientes().PegaOrdem(), coluna);
}

void TstCadastroGrande::Digita(const QString& busca, const QString& texto)
{
    TPaginaCadastro* c = m_j->Cadastro();
    for (QLineEdit* e : {c->pEditLocalizarNomePaciente, c->pMaskEditLocalizarPacienteDataNasc,
                         c->pEditLocalizarPacienteProntuario})
        e->clear();
    QLineEdit* caixa = busca == u"nome"         ? c->pEditLocalizarNomePaciente
                       : busca == u"nascimento" ? c->pMaskEditLocalizarPacienteDataNasc
                                                : c->pEditLocalizarPacienteProntuario;
    caixa->setFocus();
    caixa->setCursorPosition(0);
    // Key by key, accented letters too (keyClicks takes Latin-1 keys only).
    for (QChar ch : texto) {
        QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(caixa, &aperta);
        QCoreApplication::sendEvent(caixa, &solta);
    }
}

QList<qint64> TstCadastroGrande::IdsHavidos()
{
    QList<qint64> r;
    for (int i = 0; i < Pacientes().Quantidade(); ++i)
        r << Pacientes().Valor(i, QStringLiteral("ID")).toLongLong();
    return r;
}

void TstCadastroGrande::localizaNaOrdemDaGrade_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("texto");
    const std::pair<const char*, const char*> buscas[] = {
        {"nome", "sil"},       {"nome", "silva "},   {"nome", "SILVANA"},  {"nome", "josé 1"},   {"nome", "JOSE"},
        {"nome", "érica 3"},   {"nome", "zÉLIA 5"},  {"nome", "ö"},        {"nome", "ma"},
        {"nome", "MARIA jOSÉ"}, {"nome", "#x"},      {"nascimento", "03031958"}, {"nascimento", "01011950"},
        {"prontuario", "a"},   {"prontuario", "A1"}, {"prontuario", "a39"}, {"prontuario", "Z"},
    };
    for (const char* ordem : {"ID", "NOME", "DATANASCIMENTO", "PRONTUARIO"})
        for (const auto& [busca, texto] : buscas)
            QTest::addRow("%s, %s %s", ordem, busca, texto) << QString::fromLatin1(ordem) << QString::fromLatin1(busca)
                                                          << QString::fromUtf8(texto);
}

void TstCadastroGrande::localizaNaOrdemDaGrade()
{
    QFETCH(QString, ordem);
    QFETCH(QString, busca);
    QFETCH(QString, texto);
    TPaginaCadastro* c = m_j->Cadastro();
    Ordena(ordem);
    const QList<TLinhaLista> lista = ListaInteira(ordem);
    QCOMPARE(lista.size(), kPacientes);
    QVERIFY(Pacientes().Quantidade() < kPacientes);

    Digita(busca, texto);
    // Each key searches: a text no patient starts with leaves the grid on
    // the first row.
    const int esperada = std::max(0, Primeira(lista, busca, texto));
    const qint64 id = lista[esperada].id;
    QCOMPARE(Pacientes().Campo(QStringLiteral("ID")).ComoInteiro(), id);
    QCOMPARE(c->pDBGridPacientes->currentIndex().row(), Pacientes().PegaLinhaAtual());
    QCOMPARE(c->pDBGridPacientes->model()->index(Pacientes().PegaLinhaAtual(), 0).data().toLongLong(), id);

    // What the grid holds is the whole list's slice around that row.
    const QList<qint64> havidos = IdsHavidos();
    const int inicio = esperada - Pacientes().PegaLinhaAtual();
    QVERIFY(inicio >= 0 && inicio + havidos.size() <= lista.size());
    for (int i = 0; i < havidos.size(); ++i)
        QCOMPARE(havidos[i], lista[inicio + i].id);

    // The exams listed are the located patient's.
    const TModeloConsulta& exames = pDataModule->pSQLClientDataSetExames;
    QCOMPARE(exames.Quantidade(), id == m_idComExame ? 1 : 0);
    QVERIFY(c->pBotaoEditarExame->isEnabled() == (id == m_idComExame));
    QVERIFY(c->pBotaoEditarPaciente->isEnabled());
}

void TstCadastroGrande::leituraNasDuasDirecoesDaALista_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("texto");
    // A patient far down each order, so rows lie before and after it.
    QTest::newRow("ID") << "ID" << "nascimento" << "02081957";
    QTest::newRow("NOME") << "NOME" << "nome" << "Silva";
    QTest::newRow("DATANASCIMENTO") << "DATANASCIMENTO" << "nascimento" << "05111954";
    QTest::newRow("PRONTUARIO") << "PRONTUARIO" << "prontuario" << "A3";
}

void TstCadastroGrande::leituraNasDuasDirecoesDaALista()
{
    QFETCH(QString, ordem);
    QFETCH(QString, busca);
    QFETCH(QString, texto);
    TPaginaCadastro* c = m_j->Cadastro();
    QTableView* grade = c->pDBGridPacientes;
    Ordena(ordem);
    Digita(busca, texto);
    QVERIFY(Pacientes().PodeBuscarAnteriores());
    QVERIFY(Pacientes().canFetchMore({}));

    // The current row taken to the first row held (as the arrow keys take
    // it) reads the page before; the patient on it stays current.
    grade->setFocus();
    QCoreApplication::processEvents();
    const qint64 primeiro = Pacientes().Valor(0, QStringLiteral("ID")).toLongLong();
    const int antesDaTecla = Pacientes().Quantidade();
    grade->setCurrentIndex(grade->model()->index(0, 0));
    QTRY_VERIFY(Pacientes().Quantidade() > antesDaTecla);
    QCOMPARE(Pacientes().Campo(QStringLiteral("ID")).ComoInteiro(), primeiro);
    QCOMPARE(grade->currentIndex().row(), Pacientes().PegaLinhaAtual());
    const qint64 achado = primeiro;

    // The scroll bar taken to the top reads the page before; the row that
    // was on top stays in sight (the new rows above it), and the current
    // patient stays current.
    for (int voltas = 0; Pacientes().PodeBuscarAnteriores() && voltas < 20; ++voltas) {
        QCoreApplication::processEvents();
        const int antes = Pacientes().Quantidade();
        grade->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        const qint64 topo = grade->model()->index(grade->rowAt(0), 0).data().toLongLong();
        QTRY_VERIFY(Pacientes().Quantidade() > antes);
        const int linhaTopo = IdsHavidos().indexOf(topo);
        QVERIFY(linhaTopo > 0);
        QVERIFY(grade->rowAt(0) > 0);
        QVERIFY(grade->viewport()->rect().intersects(grade->visualRect(grade->model()->index(linhaTopo, 0))));
    }
    QVERIFY(!Pacientes().PodeBuscarAnteriores());
    // The scroll bar taken to the bottom reads on, as far as the list goes.
    for (int voltas = 0; Pacientes().canFetchMore({}) && voltas < 20; ++voltas) {
        const int antes = Pacientes().Quantidade();
        grade->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QTRY_VERIFY(Pacientes().Quantidade() > antes);
    }
    QVERIFY(!Pacientes().canFetchMore({}));
    QCOMPARE(Pacientes().Campo(QStringLiteral("ID")).ComoInteiro(), achado);

    QList<qint64> inteira;
    for (const TLinhaLista& l : ListaInteira(ordem))
        inteira << l.id;
    QCOMPARE(IdsHavidos(), inteira);
}

void TstCadastroGrande::pacienteGravadoFicaSelecionado()
{
    // A patient saved while the register is ordered by name lands far from
    // the first page, selected, with the grid on it.
    Ordena(QStringLiteral("NOME"));
    m_j->NovoPaciente(QStringLiteral("Zuleica Prado"), QStringLiteral("07/07/1977"));
    QCOMPARE(m_j->mensagens.Quantidade(), 0);
    QCOMPARE(m_j->janela->EstadoTela(), int(estados::Cadastro));
    QCOMPARE(Pacientes().Campo(QStringLiteral("NOME")).ComoTexto(), QStringLiteral("Zuleica Prado"));
    const QList<TLinhaLista> lista = ListaInteira(QStringLiteral("NOME"));
    QCOMPARE(lista.size(), kPacientes + 1);
    QVERIFY(Pacientes().Quantidade() < lista.size());
    QCOMPARE(m_j->Cadastro()->pDBGridPacientes->currentIndex().row(), Pacientes().PegaLinhaAtual());
    QCOMPARE(pDataModule->pSQLClientDataSetExames.Quantidade(), 0);
}

QTEST_MAIN(TstCadastroGrande)
#include "tst_cadastrogrande.moc"
