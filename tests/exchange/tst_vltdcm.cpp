// The DICOM layer against real DCMTK peers on loopback: echo, worklist
// query (character sets, matching keys, failures), report objects (PDF
// and JPEG pages) read back with dcmdump and checked by dciodvfy, sends
// refused, and the deadlines.
#include "exam/examemrpa.h"
#include "exchange/atributosexame.h"
#include "exchange/dicom/textodicom.h"
#include "exchange/dicom/vltdcm.h"
#include "servidoresdicom.h"
#include "store/paciente.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <future>

using dicom::TItemWorklist;
using namespace dicomteste;

namespace {

// The accession numbers the tests look for come from these dumps: ABC123 (Silva), XYZ789
// (Conceição), UTF001 (Ávila) and ABC100 (the earlier Silva). The expected lists in
// worklistChaves_data depend on them.
const QStringList kTodosItens{QStringLiteral("latin1_silva.dump"), QStringLiteral("latin1_conceicao.dump"),
                              QStringLiteral("utf8_avila.dump"), QStringLiteral("latin1_silva_anterior.dump")};
// Leaves out the UTF-8 dump, for the run in which the server does not name the character set and
// the answers are read as Latin-1.
const QStringList kItensLatin1{QStringLiteral("latin1_silva.dump"), QStringLiteral("latin1_conceicao.dump")};

// Describes a running test server as the program would have it configured. Without aeChamado the
// server's own title is used and the association is accepted; a test passes another title to be
// refused.
dicom::TServidorDicom Servidor(const TServidorDicomTeste& s, const QString& aeChamado = QString())
{
    return {QStringLiteral("127.0.0.1"), s.Porta(), QStringLiteral("PRESSORIA"),
            aeChamado.isEmpty() ? s.Ae() : aeChamado};
}

// Finds an item by accession number, so the tests don't lean on the order in which the server
// answers. The pointer points into the caller's list, which must outlive it, and is null when
// nothing matches.
const TItemWorklist* Item(const QList<TItemWorklist>& itens, const QString& accession)
{
    for (const TItemWorklist& i : itens)
        if (i[TItemWorklist::AccessionNumber] == accession)
            return &i;
    return nullptr;
}

// Listening on port 0 makes the system pick a free port. Once the local server is destroyed nobody
// listens there, so a connection to that number is refused at once instead of timing out.
int PortaSemServidor()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort(); // closed again when 's' goes
}

// One set of attributes for all the sends; the patient's name is a parameter because the tests use
// it to steer the choice of character set. The checks on the received objects repeat these values,
// so a change here must be made there too.
dicom::TAtributosDicom Atributos(const QString& nome)
{
    dicom::TAtributosDicom a;
    a.accessionNumber = QStringLiteral("ABC123");
    a.nomePaciente = nome;
    a.idPaciente = QStringLiteral("P001");
    a.dataNascimento = QStringLiteral("19650410");
    a.sexo = QStringLiteral("M");
    a.altura = QStringLiteral("1,72"); // as the program writes it
    a.peso = QStringLiteral("80");
    a.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.10.543.101");
    a.modality = QStringLiteral("BPM");
    a.dataEstudo = a.dataConteudo = QStringLiteral("20240315");
    a.horaEstudo = a.horaConteudo = QStringLiteral("083000");
    a.medicoSolicitante = QStringLiteral("LIMA^ANA");
    a.descricaoEstudo = QStringLiteral("MAPA 24 horas");
    return a;
}

// A report PDF with accents, made odd in length (OB values are padded).
QByteArray EscrevePdf(const QString& arquivo)
{
    {
        // The inner block ends the painter and then the writer, in that order, so the PDF is
        // complete on disk before it is opened again below.
        QPdfWriter pdf(arquivo);
        QPainter p(&pdf);
        p.drawText(200, 200, QStringLiteral("Laudo de MAPA — Conceição"));
    }
    QFile f(arquivo);
    f.open(QIODevice::ReadWrite);
    QByteArray conteudo = f.readAll();
    // DICOM values have an even length, so an odd document forces a padding byte. A 1000-byte PDF
    // becomes 1001 here; one that is already odd stays as it is.
    if (conteudo.size() % 2 == 0) {
        // readAll left the position at the end of the file, so the newline is appended. The copy
        // in memory gets the same byte, since it is later compared with what the server stored.
        f.write("\n");
        conteudo.append('\n');
    }
    return conteudo;
}

// Writes laudo.1.jpg to laudo.n.jpg and returns the paths in page order. The names matter: the
// converted files are expected beside them as laudo.1.dcm and so on.
QStringList EscrevePaginas(const QString& pasta, int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i) {
        QImage img(827, 1169, QImage::Format_RGB32); // A4 at 100 dpi
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 30));
        p.drawText(80, 200, QStringLiteral("Página %1 — Pressão arterial").arg(i));
        // The bar is 450, 500 and 550 pixels wide on pages 1 to 3, so each page has its own coded
        // data and can be told apart among the received files.
        p.fillRect(80, 300, 400 + 50 * i, 200, QColor(200, 40, 40));
        // Painting has to end before the image is saved and goes out of scope.
        p.end();
        const QString arquivo = QStringLiteral("%1/laudo.%2.jpg").arg(pasta).arg(i);
        img.save(arquivo, "JPG", 85);
        r << arquivo;
    }
    return r;
}

// The JPEG's coded data from its first start-of-scan marker on.
QByteArray DadosCodificados(const QString& jpg)
{
    QFile f(jpg);
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    // Comparing from this marker on leaves out the header segments, so the check holds even if
    // those are rewritten on the way. The length 2 is given because the bytes are binary, not
    // text.
    return b.mid(b.indexOf(QByteArray("\xFF\xDA", 2)));
}

// A file that can't be opened gives an empty array, so a missing output shows up as a failed
// comparison in the test that reads it.
QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstVltDcm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void textos_data();
    void textos();
    void eco_data();
    void eco();
    void ecoForaDaThreadPrincipal();
    void worklistRegistroCompleto();
    void worklistAcentos_data();
    void worklistAcentos();
    void worklistChaves_data();
    void worklistChaves();
    void worklistFalhas_data();
    void worklistFalhas();
    void enviaPdf();
    void enviaPaginasJpeg();
    void enviaTextoForaDoLatin1();
    void envioRecusado_data();
    void envioRecusado();
    void uidDoEstudoInvalido();
    void servidorSilencioso();
    void atributosDoExame_data();
    void atributosDoExame();
};

// Qt Test runs this once, before the other tests, and the deadlines then hold for the whole run.
// The limits in eco and servidorSilencioso are set around the 2 s association deadline.
void TstVltDcm::initTestCase()
{
    // short deadlines keep a failing peer from holding the run
    dicom::AjustaPrazos({2, 2, 5});
}

// The first column picks the converter under test and the last is its exact answer. Input that
// can't be made valid is expected to give an empty text, not an error.
void TstVltDcm::textos_data()
{
    QTest::addColumn<QString>("funcao");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("DS virgula") << "ds" << "1,72" << "1.72";
    QTest::newRow("DS ponto") << "ds" << "1.72" << "1.72";
    QTest::newRow("DS inteiro") << "ds" << " 80 " << "80";
    QTest::newRow("DS nao numero") << "ds" << "abc" << "";
    QTest::newRow("DS vazio") << "ds" << "" << "";
    // With the comma read as a decimal point this would be 1.234.5, which is no number. The
    // converter does not guess at thousands separators and gives nothing.
    QTest::newRow("DS dois separadores") << "ds" << "1.234,5" << "";
    // A DS value may have at most 16 characters; this text is longer and has to come out shortened
    // to a number that fits.
    QTest::newRow("DS longo") << "ds" << "1.72000000000000001" << "1.72";
    QTest::newRow("data valida") << "data" << "20240315" << "20240315";
    // Eight digits, but month 13: the value is checked as a calendar date, not just by its length.
    QTest::newRow("data invalida") << "data" << "20241315" << "";
    QTest::newRow("data curta") << "data" << "202403" << "";
    QTest::newRow("hora") << "hora" << "083000" << "083000";
    QTest::newRow("hora invalida") << "hora" << "256000" << "";
    // Plain ASCII text still gets Latin-1 declared, not an empty character set.
    QTest::newRow("conjunto ascii") << "conjunto" << "SILVA^JOSE" << "ISO_IR 100";
    QTest::newRow("conjunto latin1") << "conjunto" << "CONCEIÇÃO^MARIA" << "ISO_IR 100";
    // Ł does not exist in Latin-1, so the set moves up to UTF-8, which DICOM calls ISO_IR 192.
    QTest::newRow("conjunto alem") << "conjunto" << "ŁUKASZ^ANNA" << "ISO_IR 192";
}

// A row whose function is not ds, data or hora goes to the character set. There the input is the
// second text of a list, after a plain "X", so the choice has to look past the first one.
void TstVltDcm::textos()
{
    QFETCH(QString, funcao);
    QFETCH(QString, entrada);
    QFETCH(QString, esperado);
    QString r;
    if (funcao == u"ds")
        r = dicom::NumeroDecimalDicom(entrada);
    else if (funcao == u"data")
        r = dicom::DataDicom(entrada);
    else if (funcao == u"hora")
        r = dicom::HoraDicom(entrada);
    else
        r = dicom::ConjuntoCaracteresPara({QStringLiteral("X"), entrada});
    QCOMPARE(r, esperado);
}

void TstVltDcm::eco_data()
{
    QTest::addColumn<QString>("par");
    QTest::addColumn<bool>("responde");
    QTest::newRow("worklist") << "worklist" << true;
    QTest::newRow("armazenamento") << "armazenamento" << true;
    QTest::newRow("AE chamado errado") << "ae errado" << false;
    QTest::newRow("porta fechada") << "porta fechada" << false;
    QTest::newRow("porta 0") << "porta 0" << false;
    // The tag is a label; eco works out the port from the live server. If that listens on 11112,
    // the port asked for is 76648, which cut to 16 bits is 11112 again. The echo must fail here
    // and not reach the server by wrapping.
    QTest::newRow("porta acima de 65535") << "porta 65537" << false;
}

// Starts from a peer that answers and spoils one field per row, so each failure has a single
// cause. Both servers run in every row, though only one is asked.
void TstVltDcm::eco()
{
    QFETCH(QString, par);
    QFETCH(bool, responde);
    // An echo needs no items, so the worklist starts empty.
    TWorklistTeste wl({});
    TArmazenamentoTeste st;
    dicom::TServidorDicom s = Servidor(wl);
    if (par == u"armazenamento")
        s = Servidor(st);
    else if (par == u"ae errado")
        s.aeChamado = QStringLiteral("OUTRO");
    else if (par == u"porta fechada")
        s.porta = PortaSemServidor();
    else if (par == u"porta 0")
        s.porta = 0;
    else if (par == u"porta 65537")
        s.porta = 65536 + wl.Porta() % 65536; // would wrap onto the real port
    QString motivo;
    QElapsedTimer relogio;
    relogio.start();
    const int r = dicom::vltDcmEchoServer(s.host, s.porta, s.aeLocal, s.aeChamado, &motivo);
    // The echo returns 0 for success and anything else for failure, and the reason must be filled
    // in exactly when it fails.
    QCOMPARE(r == 0, responde);
    QCOMPARE(motivo.isEmpty(), responde);
    // 1500 ms lies below the 2 s association deadline, so a failure that was only noticed by
    // running into the deadline would be caught here.
    if (!responde)
        QVERIFY2(relogio.elapsed() < 1500, "a refused or unset peer fails at once");
}

void TstVltDcm::ecoForaDaThreadPrincipal()
{
    // the settings window's test buttons ask from worker threads, both at once
    TWorklistTeste wl({});
    TArmazenamentoTeste st;
    // The server is taken by value, so each thread works on its own copy of the strings.
    auto eco = [](dicom::TServidorDicom s) { return dicom::vltDcmEchoServer(s.host, s.porta, s.aeLocal, s.aeChamado); };
    // launch::async forces a real thread for each call; the default policy could put the work off
    // until get() and run it on this one. The third call is refused while the other two are under
    // way, and must not spoil their results.
    auto a = std::async(std::launch::async, eco, Servidor(wl));
    auto b = std::async(std::launch::async, eco, Servidor(st));
    auto c = std::async(std::launch::async, eco, Servidor(wl, QStringLiteral("OUTRO")));
    QCOMPARE(a.get(), 0);
    QCOMPARE(b.get(), 0);
    QVERIFY(c.get() != 0);
}

void TstVltDcm::worklistRegistroCompleto()
{
    TWorklistTeste wl({QStringLiteral("latin1_silva.dump")});
    const QList<TItemWorklist> itens = dicom::vltDcmWorklist(Servidor(wl), QStringLiteral("BPM"), {}, {});
    QCOMPARE(itens.size(), 1);
    // Written in the order of the fields of TItemWorklist, since the loop compares by index up to
    // kCampos. A field added there needs its entry here at the same position.
    const QStringList esperado{"SILVA^JOSE^^DR", "M", "19650410", "1.2.826.0.1.3680043.10.543.101", "P001", "BPM",
                               "20240315", "083000", "ABC123", "1.72", "80", "LIMA^ANA", "MAPA 24 horas"};
    for (int i = 0; i < TItemWorklist::kCampos; ++i)
        QCOMPARE(itens.first()[i], esperado.at(i));
}

void TstVltDcm::worklistAcentos_data()
{
    QTest::addColumn<bool>("csk");
    QTest::addColumn<QStringList>("dumps");
    QTest::newRow("com -csk, Latin-1 e UTF-8") << true << kTodosItens;
    // without -csk nothing says the set: the answers are read as Latin-1
    QTest::newRow("sem -csk, Latin-1") << false << kItensLatin1;
}

// Names and descriptions must come out as proper Unicode whatever set the answer was in. The
// Conceição item is in both rows and so is checked in both runs.
void TstVltDcm::worklistAcentos()
{
    QFETCH(bool, csk);
    QFETCH(QStringList, dumps);
    TWorklistTeste wl(dumps, csk);
    const QList<TItemWorklist> itens = dicom::vltDcmWorklist(Servidor(wl), QStringLiteral("BPM"), {}, {});
    QCOMPARE(itens.size(), dumps.size());
    const TItemWorklist* c = Item(itens, QStringLiteral("XYZ789"));
    // Item gives null when the accession number is missing; this stops the test before the pointer
    // is used.
    QVERIFY(c);
    QCOMPARE((*c)[TItemWorklist::NomePaciente], QStringLiteral("CONCEIÇÃO^MARIA"));
    QCOMPARE((*c)[TItemWorklist::MedicoSolicitante], QStringLiteral("GONÇALVES^JOÃO"));
    QCOMPARE((*c)[TItemWorklist::DescricaoProcedimento], QStringLiteral("Monitorização residencial"));
    // The UTF-8 item is served only in the run with -csk, so it is looked for only there.
    if (csk) {
        const TItemWorklist* a = Item(itens, QStringLiteral("UTF001"));
        QVERIFY(a);
        QCOMPARE((*a)[TItemWorklist::NomePaciente], QStringLiteral("ÁVILA^ÉLIO"));
        QCOMPARE((*a)[TItemWorklist::MedicoSolicitante], QStringLiteral("MÜLLER^JÖRG"));
        // An item without a height gives an empty text, not a zero.
        QCOMPARE((*a)[TItemWorklist::Altura], QString());
    }
}

void TstVltDcm::worklistChaves_data()
{
    QTest::addColumn<QString>("modality");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("accession");
    QTest::addColumn<QStringList>("esperados");
    // An empty key narrows nothing, so this row brings back the whole set.
    QTest::newRow("tudo") << "" << "" << "" << QStringList{"ABC100", "ABC123", "UTF001", "XYZ789"};
    QTest::newRow("modality") << "BPM" << "" << "" << QStringList{"ABC100", "ABC123", "UTF001", "XYZ789"};
    // A query that matches nothing is a success with an empty list; a query that fails throws, as
    // worklistFalhas checks. The two must stay apart.
    QTest::newRow("outra modality: lista vazia") << "OT" << "" << "" << QStringList{};
    QTest::newRow("data") << "BPM" << "20240315" << "" << QStringList{"ABC123", "UTF001"};
    QTest::newRow("accession") << "BPM" << "" << "ABC123" << QStringList{"ABC123"};
}

// The answers are sorted before the comparison because the server's order isn't relied on. The
// expected lists must therefore be written in sorted order.
void TstVltDcm::worklistChaves()
{
    QFETCH(QString, modality);
    QFETCH(QString, data);
    QFETCH(QString, accession);
    QFETCH(QStringList, esperados);
    TWorklistTeste wl(kTodosItens);
    QStringList obtidos;
    for (const TItemWorklist& i : dicom::vltDcmWorklist(Servidor(wl), modality, data, accession))
        obtidos << i[TItemWorklist::AccessionNumber];
    obtidos.sort();
    QCOMPARE(obtidos, esperados);
}

// Each row stops at a different stage: the association is refused, the connection can't be made,
// or the settings are found incomplete. The fragment is the part of the message that tells the
// user which one it was.
void TstVltDcm::worklistFalhas_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("AE chamado errado") << "ae" << "recusou a associação";
    QTest::newRow("servidor parado") << "parado" << "Não foi possível conectar";
    QTest::newRow("incompleto") << "incompleto" << "não está configurado";
}

// The server's data is copied into s before Para stops it, so the port is a real one on which
// nobody listens any more.
void TstVltDcm::worklistFalhas()
{
    QFETCH(QString, caso);
    QFETCH(QString, trecho);
    TWorklistTeste wl(kItensLatin1);
    dicom::TServidorDicom s = Servidor(wl);
    if (caso == u"ae")
        s.aeChamado = QStringLiteral("OUTRO");
    else if (caso == u"parado")
        wl.Para();
    else
        s.aeLocal.clear();
    // A failed query has to throw: an empty list would look to the user like a day with nothing
    // scheduled.
    try {
        dicom::vltDcmWorklist(s, QStringLiteral("BPM"), {}, {});
        QFAIL("a failed query gave a list");
    } catch (const dicom::EDicom& e) {
        QVERIFY2(e.Motivo().contains(trecho), qPrintable(e.Motivo()));
    }
}

void TstVltDcm::enviaPdf()
{
    QTemporaryDir pasta;
    // The extension is in upper case on purpose: it must still be replaced, giving Laudo.dcm and
    // not Laudo.PDF.dcm.
    const QString arquivoPdf = pasta.filePath(QStringLiteral("Laudo.PDF"));
    const QByteArray pdf = EscrevePdf(arquivoPdf);
    // Guards the premise of the test: with an even document, the length check and the byte
    // comparison below would pass without the padding being exercised.
    QVERIFY(pdf.size() % 2 == 1);
    TArmazenamentoTeste st;
    QStringList dcm;
    // The flag says the files are PDF, the UID is the root for the new series and instance UIDs,
    // and dcm receives the paths of the converted files, written beside the originals.
    dicom::EnviaArquivosRelatorio({arquivoPdf}, true, Atributos(QStringLiteral("CONCEIÇÃO^MARIA")),
                                  QStringLiteral("1.2.826.0.1.3680043.10.543"), Servidor(st), dcm);
    QCOMPARE(dcm, QStringList{pasta.filePath(QStringLiteral("Laudo.dcm"))});
    const QStringList recebidos = st.Recebidos();
    QCOMPARE(recebidos.size(), 1);
    const QString d = Dump(recebidos.first());
    QCOMPARE(Valor(d, "SOPClassUID"), QStringLiteral("1.2.840.10008.5.1.4.1.1.104.1"));
    QCOMPARE(Valor(Dump(recebidos.first(), false), "SpecificCharacterSet"), QStringLiteral("ISO_IR 100"));
    QCOMPARE(Valor(d, "PatientName"), QStringLiteral("CONCEIÇÃO^MARIA"));
    // Atributos gives the height as 1,72; the object must carry it with a point, the only decimal
    // separator DICOM allows.
    QCOMPARE(Valor(d, "PatientSize"), QStringLiteral("1.72"));
    QCOMPARE(Valor(d, "PatientWeight"), QStringLiteral("80"));
    QCOMPARE(Valor(d, "StudyInstanceUID"), QStringLiteral("1.2.826.0.1.3680043.10.543.101"));
    QCOMPARE(Valor(d, "Modality"), QStringLiteral("BPM"));
    QCOMPARE(Valor(d, "AccessionNumber"), QStringLiteral("ABC123"));
    QCOMPARE(Valor(d, "ReferringPhysicianName"), QStringLiteral("LIMA^ANA"));
    QCOMPARE(Valor(d, "StudyDescription"), QStringLiteral("MAPA 24 horas"));
    // The real length has to be recorded because the stored value is padded: a document of 1001
    // bytes takes 1002 in the object, and only this element tells the reader to drop the last one.
    QCOMPARE(Valor(d, "EncapsulatedDocumentLength"), QString::number(pdf.size()));
    QVERIFY(Valor(d, "SeriesInstanceUID").startsWith(QLatin1String("1.2.826.0.1.3680043.10.543.")));
    QVERIFY(Valor(d, "SOPInstanceUID").startsWith(QLatin1String("1.2.826.0.1.3680043.10.543.")));
    const QStringList erros = ErrosDciodvfy(recebidos.first());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));

    // the document read back is the PDF, byte for byte
    const QString extraido = pasta.filePath(QStringLiteral("extraido.pdf"));
    // dcm2pdf is a DCMTK tool and must be found on the PATH. If it can't be started,
    // waitForFinished returns false and the test stops here, not at the comparison.
    QProcess p;
    p.start(QStringLiteral("dcm2pdf"), {recebidos.first(), extraido});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(Le(extraido), pdf);
}

void TstVltDcm::enviaPaginasJpeg()
{
    QTemporaryDir pasta;
    const QStringList paginas = EscrevePaginas(pasta.path(), 3);
    TArmazenamentoTeste st;
    QStringList dcm;
    dicom::EnviaArquivosRelatorio(paginas, false, Atributos(QStringLiteral("ÁVILA^JOÃO")),
                                  QStringLiteral("1.2.826.0.1.3680043.10.543"), Servidor(st), dcm);
    QCOMPARE(dcm.size(), 3);
    // The converted files are listed in page order, each named after its page.
    QCOMPARE(dcm.at(1), pasta.filePath(QStringLiteral("laudo.2.dcm")));
    const QStringList recebidos = st.Recebidos();
    QCOMPARE(recebidos.size(), 3);
    // Gathered over the received files and compared after the loop, because these three values
    // make sense only across the pages: numbered 1 to 3, one common series, and an instance UID of
    // its own for each.
    QStringList instancias, series, sops;
    for (const QString& r : recebidos) {
        const QString d = Dump(r);
        QCOMPARE(Valor(d, "SOPClassUID"), QStringLiteral("1.2.840.10008.5.1.4.1.1.7"));
        // The transfer syntax of baseline JPEG: the object stays compressed on the wire.
        QCOMPARE(Valor(d, "TransferSyntaxUID"), QStringLiteral("1.2.840.10008.1.2.4.50"));
        QCOMPARE(Valor(d, "StudyInstanceUID"), QStringLiteral("1.2.826.0.1.3680043.10.543.101"));
        QCOMPARE(Valor(d, "PatientName"), QStringLiteral("ÁVILA^JOÃO"));
        QCOMPARE(Valor(d, "PatientSize"), QStringLiteral("1.72"));
        QCOMPARE(Valor(Dump(r, false), "SpecificCharacterSet"), QStringLiteral("ISO_IR 100"));
        instancias << Valor(d, "InstanceNumber");
        series << Valor(d, "SeriesInstanceUID");
        sops << Valor(d, "SOPInstanceUID");
        const QStringList erros = ErrosDciodvfy(r);
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    }
    instancias.sort();
    QCOMPARE(instancias, (QStringList{"1", "2", "3"}));
    // One entry left after removing duplicates means the three pages share a series; for the
    // instance UIDs below, three left means none was repeated.
    series.removeDuplicates();
    QCOMPARE(series.size(), 1);
    sops.removeDuplicates();
    QCOMPARE(sops.size(), 3);
    // the JPEG data travels as written, not decoded and compressed again
    for (int i = 0; i < 3; ++i) {
        const QByteArray codificado = DadosCodificados(paginas.at(i));
        // Without this, empty or tiny data would make the search below meaningless, since any
        // array contains an empty one.
        QVERIFY(codificado.size() > 1000);
        bool achou = false;
        // Each page is looked for in every received file, because nothing ties the order of the
        // received files to the order of the pages.
        for (const QString& r : recebidos)
            achou = achou || Le(r).contains(codificado);
        QVERIFY2(achou, qPrintable(paginas.at(i)));
    }
}

// One character outside Latin-1 must switch the object to UTF-8 instead of being lost or replaced.
// The UID root is empty here, so the same send also covers the UIDs made without one.
void TstVltDcm::enviaTextoForaDoLatin1()
{
    QTemporaryDir pasta;
    TArmazenamentoTeste st;
    QStringList dcm;
    dicom::EnviaArquivosRelatorio(EscrevePaginas(pasta.path(), 1), false, Atributos(QStringLiteral("ŁUKASZ^ANNA")),
                                  {}, Servidor(st), dcm);
    // value(0) gives an empty path if nothing was received, so the comparisons fail instead of the
    // index going out of range.
    const QString d = Dump(st.Recebidos().value(0), false);
    QCOMPARE(Valor(d, "SpecificCharacterSet"), QStringLiteral("ISO_IR 192"));
    QCOMPARE(Valor(d, "PatientName"), QStringLiteral("ŁUKASZ^ANNA"));
    QVERIFY(Valor(d, "SOPInstanceUID").startsWith(QLatin1String("2.25."))); // no root: the UUID form
}

// The mode travels as an int so that QFETCH needs no metatype for the enum; the test casts it
// back.
void TstVltDcm::envioRecusado_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("trecho");
    // Here the server takes the association but not the JPEG transfer syntax; with --refuse the
    // association itself is turned down. The user gets a different message for each.
    QTest::newRow("JPEG sem +xa") << int(TArmazenamentoTeste::SemCompressao) << false << "não aceitou";
    QTest::newRow("JPEG com --refuse") << int(TArmazenamentoTeste::Recusa) << false << "recusou";
    QTest::newRow("PDF com --refuse") << int(TArmazenamentoTeste::Recusa) << true << "recusou";
}

void TstVltDcm::envioRecusado()
{
    QFETCH(int, modo);
    QFETCH(bool, pdf);
    QFETCH(QString, trecho);
    QTemporaryDir pasta;
    QStringList arquivos;
    if (pdf) {
        arquivos << pasta.filePath(QStringLiteral("laudo.pdf"));
        EscrevePdf(arquivos.first());
    } else {
        arquivos = EscrevePaginas(pasta.path(), 2);
    }
    TArmazenamentoTeste st{TArmazenamentoTeste::TModo(modo)};
    QStringList dcm;
    try {
        dicom::EnviaArquivosRelatorio(arquivos, pdf, Atributos(QStringLiteral("SILVA^JOSE")), {}, Servidor(st), dcm);
        QFAIL("a refused send succeeded");
    } catch (const dicom::EDicom& e) {
        QVERIFY2(e.Motivo().contains(trecho), qPrintable(e.Motivo()));
    }
    // The list is filled through a reference, so it survives the exception; a return value would
    // be lost.
    QCOMPARE(dcm.size(), arquivos.size()); // written, so the caller can delete them
    QCOMPARE(st.Recebidos(), QStringList());
}

void TstVltDcm::uidDoEstudoInvalido()
{
    QTemporaryDir pasta;
    const QStringList paginas = EscrevePaginas(pasta.path(), 1);
    const QString pdf = pasta.filePath(QStringLiteral("laudo.pdf"));
    EscrevePdf(pdf);
    dicom::TAtributosDicom a = Atributos(QStringLiteral("SILVA^JOSE"));
    // Free text in the place of a UID, as an exam that did not come from the worklist may carry.
    // Both converters must refuse it and quote it in the message.
    a.studyInstanceUID = QStringLiteral("Exame sem worklist");
    for (bool ehPdf : {true, false}) {
        try {
            if (ehPdf)
                dicom::vltDcmPdf2Dcm(pdf, a, {});
            else
                dicom::vltDcmJpg2Dcm(paginas.first(), a, 1, false, {}, {});
            QFAIL("an invalid Study Instance UID was converted");
        } catch (const dicom::EDicom& e) {
            QVERIFY(e.Motivo().contains(QLatin1String("Exame sem worklist")));
        }
    }
    // The refusal has to come before anything is written: no half-made file may stay beside the
    // report.
    QVERIFY(!QFile::exists(pasta.filePath(QStringLiteral("laudo.dcm"))));
    QVERIFY(!QFile::exists(pasta.filePath(QStringLiteral("laudo.1.dcm"))));
}

void TstVltDcm::servidorSilencioso()
{
    // a listener whose connections the system completes but nobody answers
    QTcpServer mudo;
    QVERIFY(mudo.listen(QHostAddress::LocalHost, 0));
    const dicom::TServidorDicom s{QStringLiteral("127.0.0.1"), mudo.serverPort(), QStringLiteral("PRESSORIA"),
                                  QStringLiteral("MUDO")};
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(dicom::vltDcmEchoServer(s.host, s.porta, s.aeLocal, s.aeChamado) != 0);
    // restart returns the time of the echo and sets the clock to zero, so the query is timed on
    // its own.
    const qint64 eco = relogio.restart();
    QVERIFY_THROWS_EXCEPTION(dicom::EDicom, dicom::vltDcmWorklist(s, {}, {}, {}));
    const qint64 consulta = relogio.elapsed();
    // the association deadline is 2 s: it waited for it, and not much longer
    for (qint64 t : {eco, consulta}) {
        // The lower bound sits a little under the 2 s deadline to allow for timer precision. An
        // answer faster than that would mean the peer had refused and not stayed silent.
        QVERIFY2(t >= 1500, qPrintable(QString::number(t)));
        QVERIFY2(t < 6000, qPrintable(QString::number(t)));
    }
}

// The columns a6 and a7 are the height and weight expected in the attributes, from the worklist's
// texts and the exam's own numbers.
void TstVltDcm::atributosDoExame_data()
{
    QTest::addColumn<QString>("tamanhoDicom");
    QTest::addColumn<QString>("pesoDicom");
    QTest::addColumn<double>("altura");
    QTest::addColumn<double>("peso");
    QTest::addColumn<QString>("a6");
    QTest::addColumn<QString>("a7");
    // When both sources are filled the worklist's text wins: the 150 and 50 of the exam must not
    // appear.
    QTest::newRow("textos do worklist") << "1.72" << "80" << 150.0 << 50.0 << "1.72" << "80";
    // The worklist's text keeps its decimals, so 80,5 becomes 80.5, whereas a weight taken from
    // the exam's number is given whole, as the next row shows.
    QTest::newRow("virgula guardada") << "1,72" << "80,5" << 0.0 << 0.0 << "1.72" << "80.5";
    // The exam keeps the height in centimetres and DICOM wants metres, so 172 becomes 1.72. The
    // weight of 80.4 comes out as 80.
    QTest::newRow("altura e peso do exame") << "" << "" << 172.0 << 80.4 << "1.72" << "80";
    // Zero means not measured and has to give an empty text; a height of 0 in the object would
    // read as a measurement.
    QTest::newRow("sem medida") << "" << "" << 0.0 << 0.0 << "" << "";
}

// The record number, birth date and sex come from the patient, the rest from the exam. The DICOM
// name is taken from the exam as the worklist gave it, with its carets.
void TstVltDcm::atributosDoExame()
{
    QFETCH(QString, tamanhoDicom);
    QFETCH(QString, pesoDicom);
    QFETCH(double, altura);
    QFETCH(double, peso);
    QFETCH(QString, a6);
    QFETCH(QString, a7);
    TPaciente paciente;
    paciente.AjustaProntuario(QStringLiteral("P001"));
    paciente.AjustaDataNascimento(datahora::CodificaData(1965, 4, 10));
    paciente.AjustaSexo(QStringLiteral("M"));
    TExameMRPA exame;
    exame.AjustaDcmAccessionNumber(QStringLiteral("ABC123"));
    exame.AjustaDcmPatientName(QStringLiteral("SILVA^JOSE^^DR"));
    exame.AjustaDcmPatientSize(tamanhoDicom);
    exame.AjustaDcmPatientWeight(pesoDicom);
    exame.AjustaAltura(float(altura));
    exame.AjustaPeso(float(peso));
    exame.AjustaDcmStudyInstanceUID(QStringLiteral("1.2.3"));
    exame.AjustaDcmModality(QStringLiteral("BPM"));
    // Date and time add up to one value. The 5 seconds are there to show that they survive into
    // 083005.
    exame.AjustaDataExame(datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(8, 30, 5));
    exame.AjustaMedicoSolicitante(QStringLiteral("LIMA^ANA"));
    exame.AjustaDcmReqProcDesc(QStringLiteral("MAPA 24 horas"));
    const dicom::TAtributosDicom a = AtributosDicomDoExame(exame, paciente);
    // Compared as two lists in the same order, so a difference is reported by its index. The
    // content date and time must equal those of the study, since both come from the exam's date.
    QCOMPARE(QStringList({a.accessionNumber, a.nomePaciente, a.idPaciente, a.dataNascimento, a.sexo, a.altura, a.peso,
                          a.studyInstanceUID, a.modality, a.dataEstudo, a.horaEstudo, a.dataConteudo, a.horaConteudo,
                          a.medicoSolicitante, a.descricaoEstudo}),
             QStringList({"ABC123", "SILVA^JOSE^^DR", "P001", "19650410", "M", a6, a7, "1.2.3", "BPM", "20240315",
                          "083005", "20240315", "083005", "LIMA^ANA", "MAPA 24 horas"}));
}

QTEST_MAIN(TstVltDcm)
#include "tst_vltdcm.moc"
