// The stock texts of the six exam fields: one kind's rows edited in memory
// and stored together by "&Ok".
#include "ambientelaudo.h"
#include "reports/bibliotecatextos.h"
#include "store/datamodule.h"

#include <QtTest>

// Drives TBibliotecaTextos without its window. Each test makes its changes through the library and
// then compares the rows in memory with those that Titulos reads from the database.
class TstBibliotecaTextos : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so none sees another's rows. The environment comes first because the
    // library is built on pDataModule.
    void init()
    {
        m_amb = std::make_unique<TAmbienteLaudo>();
        m_msg = std::make_unique<TMensagensTeste>();
        m_bib = std::make_unique<TBibliotecaTextos>(*pDataModule);
    }
    // Takes down in the reverse order, so the library goes while the data module it was given is
    // still there.
    void cleanup()
    {
        m_bib.reset();
        m_msg.reset();
        m_amb.reset();
    }

    void legendas_data();
    void legendas();
    void tipoVazio();
    void okGrava();
    void fecharSemOkNaoGrava();
    void falhaDoOkMantemAsLinhas();
    void setaParaBaixoNaoAcrescenta();
    void textosEFrasesSeparados();

private:
    // Reads the stored titles straight from the table, past the library, so a test can tell what
    // was written from what is only in memory. Stock texts have IDSUPERGRUPO 0 and the kind as
    // IDGRUPO; ordering by ID makes the lists comparable.
    QStringList Titulos(int tipo)
    {
        QStringList r;
        db::TConsulta q(m_amb->Entidades().Conexao(),
                        QStringLiteral("SELECT TITULO FROM FRASES WHERE IDSUPERGRUPO = 0 AND IDGRUPO = :G ORDER BY ID"));
        q.Param(QStringLiteral("G")).AjustaInteiro(tipo);
        q.Abre();
        for (; !q.Eof(); q.Proximo())
            r << q.Campo(0).ComoTexto();
        return r;
    }
    std::unique_ptr<TAmbienteLaudo> m_amb;
    std::unique_ptr<TMensagensTeste> m_msg;
    std::unique_ptr<TBibliotecaTextos> m_bib;
};

void TstBibliotecaTextos::legendas_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("0") << 0 << "Indicação clínica" << "Indicação clínica";
    QTest::newRow("1") << 1 << "Medicamentos em uso" << "Medicamentos em uso";
    QTest::newRow("2") << 2 << "Médico solicitante" << "Médico solicitante";
    QTest::newRow("3") << 3 << "Anamnese" << "Anamnese";
    QTest::newRow("4") << 4 << "Obs. Medidas" << "Observações quanto às Medidas";
    QTest::newRow("5") << 5 << "Convênio" << "Convênio";
}

void TstBibliotecaTextos::legendas()
{
    QFETCH(int, tipo);
    QFETCH(QString, coluna);
    QFETCH(QString, legenda);
    QCOMPARE(TBibliotecaTextos::TituloColuna(tipo), coluna);
    QCOMPARE(TBibliotecaTextos::Legenda(tipo), legenda);
    // The kinds run from 0 to 5, so 6 is the first value to be refused.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_bib->AjustaTipo(6));
}

void TstBibliotecaTextos::tipoVazio()
{
    // A row of kind 1, which must not show up when kind 4 is opened and which serves the second
    // half of the test.
    m_amb->Frase(0, 1, QStringLiteral("Losartana"), 0);
    m_bib->AjustaTipo(4);
    QVERIFY(m_bib->Modelo().Vazio());
    QVERIFY(!m_bib->ExcluirHabilitado());
    // "&Alterar" on an empty kind appends the first row.
    m_bib->Alterar();
    QCOMPARE(m_bib->Modelo().Quantidade(), 1);
    QCOMPARE(m_bib->PegaModo(), TBibliotecaTextos::TModo::Inserindo);
    m_bib->AjustaTexto(0, QStringLiteral("Braço esquerdo"));
    // Posting ends the insertion but stores nothing by itself; Ok() does that.
    m_bib->Posta();
    QCOMPARE(m_bib->PegaModo(), TBibliotecaTextos::TModo::Navegando);
    QVERIFY(m_bib->Ok());
    QCOMPARE(Titulos(4), QStringList{QStringLiteral("Braço esquerdo")});
    // A kind with rows: "&Alterar" edits the current one.
    m_bib->AjustaTipo(1);
    QVERIFY(m_bib->ExcluirHabilitado());
    m_bib->Alterar();
    QCOMPARE(m_bib->PegaModo(), TBibliotecaTextos::TModo::Editando);
    // Still one row: here the same command edits instead of appending.
    QCOMPARE(m_bib->Modelo().Quantidade(), 1);
}

// Mixes an edit, a deletion and an insertion in one session. Row 0 is renamed, row 1 ("Tontura")
// deleted and "Síncope" appended, so three rows become three others after a single Ok().
void TstBibliotecaTextos::okGrava()
{
    m_amb->Frase(0, 0, QStringLiteral("Hipertensão"), 0);
    m_amb->Frase(0, 0, QStringLiteral("Tontura"), 0);
    m_amb->Frase(0, 0, QStringLiteral("Cefaleia"), 0);
    m_bib->AjustaTipo(0);
    m_bib->AjustaTexto(0, QStringLiteral("Hipertensão arterial"));
    m_bib->AjustaLinhaAtual(1);
    m_bib->Exclui();
    QVERIFY(m_bib->ExcluirHabilitado());
    m_bib->Nova();
    m_bib->AjustaTexto(m_bib->PegaLinhaAtual(), QStringLiteral("Síncope"));
    // The database still holds the first three titles, since none of the changes has been
    // confirmed.
    QCOMPARE(Titulos(0), (QStringList{"Hipertensão", "Tontura", "Cefaleia"}));
    QVERIFY(m_bib->Ok());
    QCOMPARE(Titulos(0), (QStringList{"Hipertensão arterial", "Cefaleia", "Síncope"}));
    QCOMPARE(m_amb->Entidades().Conta(QStringLiteral("SELECT COUNT(*) FROM FRASES WHERE IDSUPERGRUPO = 0 "
                                                     "AND IDGRUPO = 0 AND TITULO = 'Síncope'")),
             1);
    QCOMPARE(m_msg->Quantidade(), 0);
}

// "Particular" is added as row 1 and deleted, then "SUS" takes the same index 1. Discarding must
// drop both the deleted insertion and the pending one.
void TstBibliotecaTextos::fecharSemOkNaoGrava()
{
    m_amb->Frase(0, 5, QStringLiteral("Unimed"), 0);
    m_bib->AjustaTipo(5);
    m_bib->Nova();
    m_bib->AjustaTexto(1, QStringLiteral("Particular"));
    m_bib->Exclui();
    m_bib->Nova();
    m_bib->AjustaTexto(1, QStringLiteral("SUS"));
    m_bib->Descarta();
    QCOMPARE(Titulos(5), QStringList{QStringLiteral("Unimed")});
    // Deleting down to an empty list disables "&Excluir".
    m_bib->AjustaTipo(5);
    // The only row is a stored one, so this discard has to undo a deletion, where the one above
    // undid insertions.
    m_bib->Exclui();
    QVERIFY(!m_bib->ExcluirHabilitado());
    m_bib->Descarta();
    QCOMPARE(Titulos(5), QStringList{QStringLiteral("Unimed")});
}

void TstBibliotecaTextos::falhaDoOkMantemAsLinhas()
{
    m_bib->AjustaTipo(2);
    m_bib->Nova();
    m_bib->AjustaTexto(0, QStringLiteral("Dr. Carlos"));
    m_bib->Nova();
    // TITULO holds 255 characters.
    m_bib->AjustaTexto(1, QString(300, u'x'));
    // The first row is valid, yet it must not be stored either: the rows of a kind go in together
    // or not at all.
    QVERIFY(!m_bib->Ok());
    QCOMPARE(m_msg->Quantidade(), 1);
    QCOMPARE(m_msg->Mensagens()[0].icone, TIconeMensagem::Erro);
    QVERIFY(Titulos(2).isEmpty());
    QCOMPARE(m_bib->Modelo().Quantidade(), 2);
    // The rows still count as changed, which lets the next Ok() store them without typing them
    // again.
    QVERIFY(m_bib->Modelo().PossuiAlteracoes());
    // Corrected, the same rows are stored.
    m_bib->AjustaTexto(1, QStringLiteral("Dra. Marta"));
    QVERIFY(m_bib->Ok());
    QCOMPARE(Titulos(2), (QStringList{"Dr. Carlos", "Dra. Marta"}));
}

// With two rows the first step goes from 0 to 1 and the second stays at 1. No blank row may be
// added by moving past the end, and the list must not count as changed.
void TstBibliotecaTextos::setaParaBaixoNaoAcrescenta()
{
    m_amb->Frase(0, 3, QStringLiteral("Sedentário"), 0);
    m_amb->Frase(0, 3, QStringLiteral("Fumante"), 0);
    m_bib->AjustaTipo(3);
    m_bib->Proximo();
    QCOMPARE(m_bib->PegaLinhaAtual(), 1);
    m_bib->Proximo();
    QCOMPARE(m_bib->PegaLinhaAtual(), 1);
    QCOMPARE(m_bib->Modelo().Quantidade(), 2);
    QVERIFY(!m_bib->Modelo().PossuiAlteracoes());
}

void TstBibliotecaTextos::textosEFrasesSeparados()
{
    // A group of report phrases; its phrase goes in with 1 as the first argument, where the stock
    // texts have 0.
    const int grupo = m_amb->Grupo(QStringLiteral("Conclusão"));
    m_amb->Frase(1, grupo, QStringLiteral("Normal"), 0);
    m_amb->Frase(0, 0, QStringLiteral("Check-up"), 0);
    m_bib->AjustaTipo(0);
    // Only "Check-up" is listed, not the phrase "Normal".
    QCOMPARE(m_bib->Modelo().Quantidade(), 1);
    m_bib->Nova();
    m_bib->AjustaTexto(1, QStringLiteral("Rotina"));
    QVERIFY(m_bib->Ok());
    m_amb->AbreMRPA();
    m_amb->Laudo().CarregaArvoreFrases();
    const auto& grupos = m_amb->Laudo().Arvore().Grupos();
    // One group with one phrase: neither "Check-up" nor the newly stored "Rotina" reaches the
    // phrase tree.
    QCOMPARE(int(grupos.size()), 1);
    QCOMPARE(grupos[0]->titulo, QStringLiteral("Conclusão"));
    QCOMPARE(int(grupos[0]->filhos.size()), 1);
}

// The class is defined in this source file, so the moc output has to be included here, after it.
QTEST_MAIN(TstBibliotecaTextos)
#include "tst_bibliotecatextos.moc"
