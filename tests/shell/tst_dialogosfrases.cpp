// The file dialogs of the phrase-library exchange. PRESSORIA_CAPTURAS=<pasta>
// also saves a picture of each (run under xvfb-run for a real display).
#include "ambiente.h"
#include "shell/ui/dialogosfrases.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QTest>

// Lets the dialog kind travel through a table column, which stores its values as QVariant.
Q_DECLARE_METATYPE(TDialogoFrases)

class TstDialogosFrases : public QObject {
    Q_OBJECT
private slots:
    void montagem_data();
    void montagem();
    void escolha_data();
    void escolha();
};

void TstDialogosFrases::montagem_data()
{
    QTest::addColumn<TDialogoFrases>("tipo");
    QTest::addColumn<int>("modo");
    // AnyFile accepts a name that does not exist yet, as an export needs; ExistingFile does not.
    // The mode is kept as int to make a plain column.
    QTest::newRow("exportar") << TDialogoFrases::Exportar << int(QFileDialog::AnyFile);
    QTest::newRow("importar") << TDialogoFrases::Importar << int(QFileDialog::ExistingFile);
}

void TstDialogosFrases::montagem()
{
    QFETCH(TDialogoFrases, tipo);
    QFETCH(int, modo);
    TAmbienteTeste amb;
    const QString pasta = amb.Raiz() + QStringLiteral("/public");
    QFile outro(pasta + QStringLiteral("/outro.txt"));
    QVERIFY(outro.open(QIODevice::WriteOnly));
    outro.close();
    // The dialog has no parent to delete it, so the pointer owns it.
    std::unique_ptr<QFileDialog> d(CriaDialogoFrases(nullptr, tipo, pasta, QStringLiteral("Frases.FLP")));
    // Both kinds open in the accept mode for opening, the export too; only the file mode tells
    // them apart.
    QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(int(d->fileMode()), modo);
    // Both sides are made canonical because a temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(d->directory()).canonicalPath(), QDir(pasta).canonicalPath());
    QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(), QStringLiteral("Frases.FLP"));
    // No filter: every file is offered.
    QVERIFY(d->nameFilters().isEmpty() || d->nameFilters() == QStringList{QStringLiteral("All Files (*)")});

    const QString capturas = qEnvironmentVariable("PRESSORIA_CAPTURAS");
    if (!capturas.isEmpty()) {
        QDir().mkpath(capturas);
        d->resize(760, 480);
        d->show();
        QTest::qWait(400);
        QVERIFY(d->grab().save(capturas + QStringLiteral("/dialogo-frases-%1.png").arg(QTest::currentDataTag())));
    }
}

void TstDialogosFrases::escolha_data()
{
    QTest::addColumn<TDialogoFrases>("tipo");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("exportar") << TDialogoFrases::Exportar << true;
    QTest::newRow("importar") << TDialogoFrases::Importar << true;
    QTest::newRow("cancelado") << TDialogoFrases::Importar << false;
}

void TstDialogosFrases::escolha()
{
    // The registered chooser answers the path taken, or nothing.
    QFETCH(TDialogoFrases, tipo);
    QFETCH(bool, aceita);
    TAmbienteTeste amb;
    const QString pasta = amb.Raiz() + QStringLiteral("/public");
    // The import dialog accepts only an existing file, so it is created first. The export row goes
    // without it and must still answer the name.
    if (tipo == TDialogoFrases::Importar) {
        QFile f(pasta + QStringLiteral("/Frases.FLP"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    bool visto = false;
    // EscolheArquivoFrases does not return until the dialog closes, so the answer is queued
    // beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(50, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        visto = d != nullptr;
        if (!d)
            return;
        // QFileDialog declares accept as protected. Through QDialog it is public, and being
        // virtual it still runs the file dialog's version.
        if (aceita)
            static_cast<QDialog*>(d)->accept();
        else
            d->reject();
    });
    const QString escolhido = EscolheArquivoFrases(tipo, pasta, QStringLiteral("Frases.FLP"));
    QVERIFY(visto);
    // Cancelling must give an empty path, which is how the caller tells it from a choice.
    QCOMPARE(escolhido.isEmpty(), !aceita);
    if (aceita) {
        QCOMPARE(QFileInfo(escolhido).fileName(), QStringLiteral("Frases.FLP"));
        QCOMPARE(QDir(QFileInfo(escolhido).path()).canonicalPath(), QDir(pasta).canonicalPath());
    }
}

QTEST_MAIN(TstDialogosFrases)
#include "tst_dialogosfrases.moc"
