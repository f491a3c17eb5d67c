// The report's files for elsewhere on a test database, the report
// controller building the real report: file names cleaned of path and
// reserved characters, the telemedicine PDF with its report-sent flag, and
// the DICOM output to a real store server (PDF, JPEG pages, a remote
// exam's files), its work files and its failures.
#include "../reports/ambienterelatorio.h"
#include "reports/enviodicomrelatorio.h"
#include "platform/registro.h"
#include "settings/selecaotipoexame.h"
#include "servidoresdicom.h"
#include "workflow/controladorpacientesexames.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Study UID that Exame() gives to the exams here. It comes back in the stored objects and, with
// its dots turned to underscores, in the work file names.
const QString kUid = QStringLiteral("1.2.826.0.1.3680043.10.543.900");

// Sorted by name, so a test can compare the whole list at once. A folder that does not exist also
// gives an empty list.
QStringList Arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// The report environment plus a store server of its own. The base and the server are built before
// the constructor body runs, so the settings can be pointed at a server that already has its port.
struct TCenario : TAmbienteRelatorio {
    TArmazenamentoTeste loja;
    explicit TCenario(TArmazenamentoTeste::TModo modo = TArmazenamentoTeste::AceitaJpeg) : loja(modo)
    {
        TConfiguracao* c = Config();
        c->AjustaServidorEnvio(QStringLiteral("127.0.0.1"));
        // The port and the called AE title are read from the running server instead of being fixed
        // here, so they must be set after 'loja' exists.
        c->AjustaPortaEnvio(loja.Porta());
        c->AjustaLocalAEEnvio(QStringLiteral("PRESSORIA"));
        c->AjustaTargetAEEnvio(loja.Ae());
        c->AjustaNomeArquivoExportacao(QStringLiteral("<PACIENTE>"));
        // Work files are kept by default so that dicomDoRelatorio can list them. The tests about
        // deletion turn this on themselves.
        c->AjustaApagarArquivosDicom(false);
    }
    // The conversion hook is set through a free function and so outlives the scenario.
    // dicomDeExameRemoto installs a lambda that refers to a local variable, and clearing it here
    // works even when a failed check returns early.
    ~TCenario() { envio_relatorio::AjustaConvertePdf({}); }
    // An ambulatory exam of 'tipo' with its worklist values, 172 cm, 80 kg.
    TExameMRPA& Exame(int tipo = 0)
    {
        // The values below are set on the open exam in memory. A test that reads the exam back
        // from the database, or lets other code open it by id, has to call Grava() itself.
        TExameMRPA& e = AbreMRPA(tipo);
        e.AjustaDcmStudyInstanceUID(kUid);
        e.AjustaDcmAccessionNumber(QStringLiteral("ACC900"));
        e.AjustaDcmPatientName(QStringLiteral("SOUZA^MARIA APARECIDA"));
        e.AjustaDcmModality(QStringLiteral("BPM"));
        // Centimetres here, metres in the DICOM object: 172 is expected back as "1.72" in
        // PatientSize.
        e.AjustaAltura(172);
        e.AjustaPeso(80);
        e.AjustaMedicoSolicitante(QStringLiteral("Dr. Luz"));
        return e;
    }
    static QString Trabalho() { return envio_relatorio::PastaTrabalhoDicom(); }
};

// Pages as a companion program would write them.
int EscrevePaginas(const QString& base, int paginas)
{
    // Pages count from 1, so three pages with base "b" give b.1.jpg, b.2.jpg and b.3.jpg. The
    // count is returned because it is also the answer of the conversion hook.
    for (int n = 1; n <= paginas; ++n) {
        QImage img(600, 800, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.drawText(50, 50, QStringLiteral("Página %1").arg(n));
        // The painter has to finish before the image is saved, so that the file holds the text.
        p.end();
        img.save(TCenario::Trabalho() + base + QStringLiteral(".%1.jpg").arg(n), "JPG");
    }
    return paginas;
}

} // namespace

// Qt Test runs a slot once for each row of the _data function of the same name. The scenario is a
// local of the slot, so each row starts with a new environment and a new server.
class TstEnvioRelatorio : public QObject {
    Q_OBJECT
private slots:
    void limpaNomeArquivo_data();
    void limpaNomeArquivo();
    void pdfTelemedicina_data();
    void pdfTelemedicina();
    void telemedicinaSemPastaLaudos();
    void dicomDoRelatorio_data();
    void dicomDoRelatorio();
    void dicomDeExameRemoto_data();
    void dicomDeExameRemoto();
    void falhasApagamOsArquivos_data();
    void falhasApagamOsArquivos();
    void exameEnviadoPeloId_data();
    void exameEnviadoPeloId();
    void pacienteEModalidadeNoArquivo_data();
    void pacienteEModalidadeNoArquivo();
    void uidDeExameSemWorklist();
    void nomeDoPacienteNoArquivo_data();
    void nomeDoPacienteNoArquivo();
    void falhaMostraOMotivo_data();
    void falhaMostraOMotivo();
};

void TstEnvioRelatorio::limpaNomeArquivo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("limpo");
    // Blanks are dropped, not replaced, the one at the end included.
    QTest::newRow("brancos") << "Ana Maria " << "AnaMaria";
    QTest::newRow("ponto") << "Dr. Luz" << "Dr_Luz";
    // Each of the eleven reserved characters becomes one underscore, so the length stays the same
    // and neighbouring parts do not run together.
    QTest::newRow("reservados") << "a\\b/c?d%e*f:g|h\"i<j>k.l" << "a_b_c_d_e_f_g_h_i_j_k_l";
    // Two dots and a slash give three underscores, which leaves no way to climb out of the target
    // folder.
    QTest::newRow("caminho acima") << "../x" << "___x";
    QTest::newRow("absoluto") << "/etc/passwd" << "_etc_passwd";
    // '#' has to survive because it separates the parts of the composed telemedicine name.
    // Accented letters and the hyphen stay too.
    QTest::newRow("outros ficam") << "VLTHE#José#N-1" << "VLTHE#José#N-1";
}

void TstEnvioRelatorio::limpaNomeArquivo()
{
    QFETCH(QString, texto);
    QFETCH(QString, limpo);
    // The text is cleaned in place, so the same variable is compared afterwards.
    TControladorRelatorio::LimpaNomeArquivo(texto);
    QCOMPARE(texto, limpo);
}

void TstEnvioRelatorio::pdfTelemedicina_data()
{
    QTest::addColumn<QString>("nomeExportacao");
    QTest::addColumn<int>("hora");
    QTest::addColumn<QString>("arquivo");
    // An export name, when there is one, becomes the file name after cleaning. An empty one leads
    // to the composed name of the last two rows.
    QTest::newRow("nome de exportacao") << "ABC" << 8 << "ABC.PDF";
    QTest::newRow("nome de exportacao com caminho") << "../x" << 8 << "___x.PDF";
    // The composed name holds the patient without blanks, the exam's date and time with the day
    // first, and the cleaned doctor's name: 10 March 2026 at 08:00:00 gives 10032026080000.
    QTest::newRow("nome montado") << "" << 8 << "VLTHE#MariaAparecidaSouza#REMOTO#10032026080000#Dr_Luz#N.PDF";
    // At midnight the time part is left out altogether, so the date stands alone as 10032026 and
    // not as 10032026000000.
    QTest::newRow("nome montado, meia-noite") << "" << 0 << "VLTHE#MariaAparecidaSouza#REMOTO#10032026#Dr_Luz#N.PDF";
}

void TstEnvioRelatorio::pdfTelemedicina()
{
    QFETCH(QString, nomeExportacao);
    QFETCH(int, hora);
    QFETCH(QString, arquivo);
    TAmbienteRelatorio a;
    TExameMRPA& e = a.AbreMRPA(21);
    e.AjustaNomeParaExportacao(nomeExportacao);
    e.AjustaMedicoSolicitante(QStringLiteral("Dr. Luz"));
    e.AjustaDataExame(relatorioteste::Em(10, hora, 0));
    // Saved first because the flag is checked further down by reading the same id from the
    // database.
    e.Grava();
    a.Relatorio().GeraPdfTelemedicina();
    const QString laudos = envio_relatorio::PastaTelemedicina() + QStringLiteral("/Laudos");
    // The whole folder is compared, so a second or differently named file would fail the test as
    // well.
    QCOMPARE(Arquivos(laudos), QStringList{arquivo});
    QFile pdf(laudos + u'/' + arquivo);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // The open exam must have no change waiting to be saved, which shows that setting the flag was
    // followed by a save.
    QCOMPARE(e.PegaEstado(), TObjetoPersistente::Gravado);
    // A second object reads the row again, so the flag is checked in the database and not in the
    // memory of the open exam.
    TExameMRPA gravado;
    gravado.Recupera(e.PegaID());
    QVERIFY(gravado.PegaLaudoEnviado());
}

void TstEnvioRelatorio::telemedicinaSemPastaLaudos()
{
    TAmbienteRelatorio a;
    TExameMRPA& e = a.AbreMRPA(21);
    e.AjustaNomeParaExportacao(QStringLiteral("ABC"));
    e.Grava();
    // A file where the folder should be.
    const QString laudos = envio_relatorio::PastaTelemedicina() + QStringLiteral("/Laudos");
    QFile bloqueio(laudos);
    // A plain file with the folder's name keeps the folder from being created and a PDF from being
    // written under it. Opening it works only if the parent folder already exists.
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    QVERIFY_THROWS_EXCEPTION(std::exception, a.Relatorio().GeraPdfTelemedicina());
    TExameMRPA gravado;
    gravado.Recupera(e.PegaID());
    // The flag may be set only once the file is in place, so after the exception it must still be
    // off in the database.
    QVERIFY(!gravado.PegaLaudoEnviado());
    QVERIFY(!QFileInfo::exists(envio_relatorio::PastaTelemedicina() + QStringLiteral("/ABC.PDF")));
    // Nothing may be left in the parent folder except the blocking file itself.
    QCOMPARE(Arquivos(envio_relatorio::PastaTelemedicina()), QStringList{QStringLiteral("Laudos")});
}

void TstEnvioRelatorio::dicomDoRelatorio_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("PDF") << true;
    QTest::newRow("paginas JPEG") << false;
}

void TstEnvioRelatorio::dicomDoRelatorio()
{
    QFETCH(bool, pdf);
    TCenario c;
    // 1 sends the report as one encapsulated PDF object, 0 as one image object per page. The other
    // tests switch the same way.
    c.Config()->AjustaEncapsulamentoDicom(pdf ? 1 : 0);
    // A patient name that looks like a path. The work files must still land in the work folder,
    // with names that begin with "___x".
    c.Paciente().AjustaNome(QStringLiteral("../x"));
    c.Exame();
    QVERIFY(c.Relatorio().EnviaDicom(&c.painel));
    QVERIFY(!c.painel.visivel);
    // The panel is hidden again by now, but its recorded captions show that progress was reported
    // while the report was built.
    QVERIFY(c.painel.legendas.contains(QStringLiteral("Aguarde. Carregando... 20%")));
    // The buttons of the options while it was built.
    QVERIFY(!c.opcoes.pBtn_Visualizar.habilitado);
    QVERIFY(!c.opcoes.pButtonEnviaDicom.habilitado);

    const QStringList recebidos = c.loja.Recebidos();
    // Every work file in the work folder, named from the cleaned base.
    const QString base = QStringLiteral("___x1_2_826_0_1_3680043_10_543_90020260310080000");
    const QStringList trabalho = Arquivos(TCenario::Trabalho());
    QVERIFY2(!trabalho.isEmpty(), qPrintable(TCenario::Trabalho()));
    for (const QString& a : trabalho)
        QVERIFY2(a.startsWith(base + u'.'), qPrintable(a));
    if (pdf) {
        // One report gives the PDF and the DICOM object wrapped around it. The list is sorted, so
        // .dcm comes before .pdf.
        QCOMPARE(trabalho, (QStringList{base + ".dcm", base + ".pdf"}));
        QCOMPARE(recebidos.size(), 1);
    } else {
        QVERIFY(recebidos.size() >= 2);
        // A page leaves two work files, its JPEG and its DICOM object, so three objects received
        // would mean six files.
        QCOMPARE(trabalho.size(), 2 * recebidos.size());
    }
    QStringList instancias, series;
    for (const QString& r : recebidos) {
        const QString d = dicomteste::Dump(r);
        QCOMPARE(dicomteste::Valor(d, "StudyInstanceUID"), kUid);
        QCOMPARE(dicomteste::Valor(d, "PatientSize"), QStringLiteral("1.72"));
        QCOMPARE(dicomteste::Valor(d, "PatientWeight"), QStringLiteral("80"));
        QCOMPARE(dicomteste::Valor(d, "AccessionNumber"), QStringLiteral("ACC900"));
        QCOMPARE(dicomteste::Valor(d, "ReferringPhysicianName"), QStringLiteral("Dr. Luz"));
        // The two classes are Encapsulated PDF Storage and Secondary Capture Image Storage.
        QCOMPARE(dicomteste::Valor(d, "SOPClassUID"),
                 pdf ? QStringLiteral("1.2.840.10008.5.1.4.1.1.104.1") : QStringLiteral("1.2.840.10008.5.1.4.1.1.7"));
        instancias << dicomteste::Valor(d, "InstanceNumber");
        series << dicomteste::Valor(d, "SeriesInstanceUID");
        const QStringList erros = dicomteste::ErrosDciodvfy(r);
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    }
    series.removeDuplicates();
    // The pages of one report must share a series; after the duplicates are removed a single UID
    // is left.
    QCOMPARE(series.size(), 1);
    // Instance numbers 1 to the page count.
    QList<int> numeros;
    for (const QString& i : instancias)
        numeros << i.toInt();
    // The order of arrival is not part of the rule, so the numbers are sorted first. They are
    // compared as integers because as text "10" would come before "2". A gap or a repeated number
    // then shows up as a mismatch with n + 1.
    std::sort(numeros.begin(), numeros.end());
    for (int n = 0; n < numeros.size(); ++n)
        QCOMPARE(numeros.at(n), n + 1);
}

void TstEnvioRelatorio::dicomDeExameRemoto_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("PDF da pasta remota") << true;
    QTest::newRow("3 paginas do companheiro") << false;
}

void TstEnvioRelatorio::dicomDeExameRemoto()
{
    QFETCH(bool, pdf);
    TCenario c;
    c.Config()->AjustaEncapsulamentoDicom(pdf ? 1 : 0);
    c.Config()->AjustaApagarArquivosDicom(true);
    TExameMRPA& e = c.Exame(20);
    // What names the remote file is the composed name, whatever the export name.
    e.AjustaNomeParaExportacao(QStringLiteral("IGNORADO"));
    // Both folders are made here because the pages and the remote PDF are written straight into
    // them, and neither QImage::save nor QFile creates a folder.
    QDir().mkpath(TCenario::Trabalho());
    QDir().mkpath(envio_relatorio::PastaLaudosRemotos());
    QList<int> pedidos;
    // The hook receives the exam's id and the base name for the pages and returns how many it
    // wrote. The ids are recorded to prove when it was asked.
    envio_relatorio::AjustaConvertePdf([&pedidos](int id, const QString& base) {
        pedidos << id;
        return EscrevePaginas(base, 3);
    });
    // The file name is the composed one, as in pdfTelemedicina, with the extension in lower case.
    // Were the export name used, this file would not be found and the send would fail.
    if (pdf) {
        // The report as the remote service left it.
        QFile f(envio_relatorio::PastaLaudosRemotos()
                + QStringLiteral("VLTHE#MariaAparecidaSouza#REMOTO#10032026080000#Dr_Luz#N.pdf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
        f.close();
    }
    QVERIFY(c.Relatorio().EnviaDicom(&c.painel));
    // The remote kind does not build the report here.
    QVERIFY(c.painel.legendas.isEmpty());
    QVERIFY(c.opcoes.pBtn_Visualizar.habilitado);
    const QStringList recebidos = c.loja.Recebidos();
    QCOMPARE(recebidos.size(), pdf ? 1 : 3);
    // The PDF route must not ask for pages at all; the JPEG route asks once, for this exam.
    QCOMPARE(pedidos, pdf ? QList<int>() : QList<int>{e.PegaID()});
    if (!pdf) {
        QStringList instancias;
        for (const QString& r : recebidos)
            instancias << dicomteste::Valor(dicomteste::Dump(r), "InstanceNumber");
        instancias.sort();
        QCOMPARE(instancias, (QStringList{"1", "2", "3"}));
    }
    QVERIFY(Arquivos(TCenario::Trabalho()).isEmpty()); // deleted as the settings ask
}

// The first two rows fail at the server, after the report was built here. The last two fail
// earlier, because neither pages nor a remote PDF exist.
void TstEnvioRelatorio::falhasApagamOsArquivos_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<bool>("companheiro");
    QTest::newRow("servidor recusa, PDF") << int(TArmazenamentoTeste::Recusa) << true << true;
    QTest::newRow("servidor sem JPEG") << int(TArmazenamentoTeste::SemCompressao) << false << true;
    QTest::newRow("companheiro sem paginas") << int(TArmazenamentoTeste::AceitaJpeg) << false << false;
    QTest::newRow("PDF remoto ausente") << int(TArmazenamentoTeste::AceitaJpeg) << true << false;
}

void TstEnvioRelatorio::falhasApagamOsArquivos()
{
    QFETCH(int, modo);
    QFETCH(bool, pdf);
    QFETCH(bool, companheiro);
    // The braces matter: with parentheses this line would declare a function named c that takes a
    // parameter 'modo'.
    TCenario c{TArmazenamentoTeste::TModo(modo)};
    c.Config()->AjustaEncapsulamentoDicom(pdf ? 1 : 0);
    c.Config()->AjustaApagarArquivosDicom(true);
    // The remote kind where the file or the companion is missing; the
    // report built here otherwise.
    c.Exame(companheiro ? 0 : 20);
    QVERIFY(!c.Relatorio().EnviaDicom(&c.painel));
    QVERIFY(!c.painel.visivel);
    QVERIFY(c.loja.Recebidos().isEmpty());
    // Deletion applies to a failed send too, so a refused report leaves no patient data in the
    // work folder.
    QVERIFY(Arquivos(TCenario::Trabalho()).isEmpty());
}

void TstEnvioRelatorio::exameEnviadoPeloId_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<int>("status");
    QTest::newRow("PDF") << int(TArmazenamentoTeste::AceitaJpeg) << true << 2;
    QTest::newRow("JPEG") << int(TArmazenamentoTeste::AceitaJpeg) << false << 2;
    QTest::newRow("JPEG, servidor sem JPEG") << int(TArmazenamentoTeste::SemCompressao) << false << 1;
    QTest::newRow("PDF, servidor recusa") << int(TArmazenamentoTeste::Recusa) << true << 1;
}

// "Enviar todos" on one exam: the stored exam opened, its report built with
// options of its own and sent; the status 2 only after a success.
void TstEnvioRelatorio::exameEnviadoPeloId()
{
    QFETCH(int, modo);
    QFETCH(bool, pdf);
    QFETCH(int, status);
    TCenario c{TArmazenamentoTeste::TModo(modo)};
    c.Config()->AjustaEncapsulamentoDicom(pdf ? 1 : 0);
    c.Config()->DicomDisponivel = true;
    TExameMRPA& e = c.Exame();
    // Starting from 1 makes the two outcomes distinct: a success moves it to 2 and a failure
    // leaves it at 1.
    e.AjustaDcmStatusExame(1);
    e.AjustaDcmExameDicom(1);
    e.Grava();
    // The id is taken before the exam is closed, since 'e' refers to the open one.
    const int id = e.PegaID();
    c.FechaExame();
    TEnvioDicomRelatorio envio;
    pEnvioDicomFluxo = &envio;
    pOpcoesRelatorio = nullptr; // no dialog open
    const bool enviado = pControladorPacientesExames->EnviaExameDicom(id);
    // Reset before the checks below: a failed QCOMPARE returns at once and would leave the global
    // pointing at the destroyed local 'envio'.
    pEnvioDicomFluxo = nullptr;
    QCOMPARE(enviado, status == 2);
    // The options made for this send must not stay behind in the global pointer.
    QVERIFY(!pOpcoesRelatorio);
    TExameMRPA gravado;
    gravado.Recupera(id);
    QCOMPARE(gravado.PegaDcmStatusExame(), status);
    QCOMPARE(c.loja.Recebidos().isEmpty(), status != 2);
    // The send by id reports through its return value and shows no message, on failure either.
    QCOMPARE(c.mensagens.Quantidade(), 0);
}

void TstEnvioRelatorio::pacienteEModalidadeNoArquivo_data()
{
    // The archive files the report under the worklist's patient when the
    // exam came from one, else under the record number; code strings go in
    // upper case; a page carries Laterality empty (it shows no paired body
    // part) and the stored objects validate without an error.
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("idWorklist");
    QTest::addColumn<QString>("patientId");
    QTest::newRow("PDF, da worklist") << true << "WL-0042" << "WL-0042";
    QTest::newRow("páginas, da worklist") << false << "WL-0042" << "WL-0042";
    QTest::newRow("PDF, sem worklist") << true << "" << "55";
    QTest::newRow("páginas, sem worklist") << false << "" << "55";
}

void TstEnvioRelatorio::pacienteEModalidadeNoArquivo()
{
    QFETCH(bool, pdf);
    QFETCH(QString, idWorklist);
    QFETCH(QString, patientId);
    TCenario c;
    c.Config()->AjustaEncapsulamentoDicom(pdf ? 1 : 0);
    c.Paciente().AjustaProntuario(QStringLiteral("55"));
    c.Paciente().AjustaSexo(QStringLiteral("f"));
    TExameMRPA& e = c.Exame();
    // When this is empty, the record number "55" set above has to appear as the PatientID.
    e.AjustaDcmPatientId(idWorklist);
    e.AjustaDcmModality(QStringLiteral("bpm"));
    QVERIFY(c.Relatorio().EnviaDicom(&c.painel));
    const QStringList recebidos = c.loja.Recebidos();
    QVERIFY(!recebidos.isEmpty());
    for (const QString& r : recebidos) {
        const QString d = dicomteste::Dump(r);
        QCOMPARE(dicomteste::Valor(d, "PatientID"), patientId);
        QCOMPARE(dicomteste::Valor(d, "Modality"), QStringLiteral("BPM"));
        QCOMPARE(dicomteste::Valor(d, "PatientSex"), QStringLiteral("F"));
        // Presence is checked apart from the value, because an absent element and an empty one are
        // both expected to read as an empty string in the next check.
        QCOMPARE(d.contains(QStringLiteral("Laterality")), !pdf);
        QCOMPARE(dicomteste::Valor(d, "Laterality"), QString());
        const QStringList erros = dicomteste::ErrosDciodvfy(r);
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    }
}

void TstEnvioRelatorio::uidDeExameSemWorklist()
{
    // The report dialog's send gives an exam without worklist item the
    // Study Instance UID of the installation's root and the recorder's
    // serial, as the bulk send does.
    TCenario c;
    TRegistro registro;
    QVERIFY(registro.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Instalacao"), true));
    // The root ends with its dot, so the digits of the recorder's serial follow it directly.
    registro.EscreveTexto(QStringLiteral("RaizUID"), QStringLiteral("1.2.826.0.1.3680043.10.543."));
    registro.Sincroniza();
    c.Config()->DicomDisponivel = true;
    c.Config()->AjustaAssociarWorklist(false);
    TExameMRPA& e = c.Exame();
    e.AjustaDcmStudyInstanceUID(QStringLiteral("Exame sem worklist"));
    // Letters, punctuation, blanks and the leading zero drop out: "0X-98.7 5" gives 9875. A UID
    // component may not begin with zero unless it is zero itself.
    e.AjustaGravador(QStringLiteral("0X-98.7 5"));
    c.Relatorio().EnviaExameDicom({});
    const QString uid = e.PegaDcmStudyInstanceUID();
    QVERIFY2(uid.startsWith(QStringLiteral("1.2.826.0.1.3680043.10.543.9875")), qPrintable(uid));
    QVERIFY(!uid.startsWith(QStringLiteral("2.25.")));
    const QStringList recebidos = c.loja.Recebidos();
    QVERIFY(!recebidos.isEmpty());
    for (const QString& r : recebidos)
        QCOMPARE(dicomteste::Valor(dicomteste::Dump(r), "StudyInstanceUID"), uid);
    // The new UID has to be saved as well as sent; otherwise the stored exam would no longer match
    // the study in the archive.
    TExameMRPA gravado;
    gravado.Recupera(e.PegaID());
    QCOMPARE(gravado.PegaDcmStudyInstanceUID(), uid);
    QCOMPARE(gravado.PegaDcmStatusExame(), 2);
}

void TstEnvioRelatorio::nomeDoPacienteNoArquivo_data()
{
    // A name from the register is one whole person name: the separators of
    // a DICOM name in it go as blanks; the worklist's own name goes on as it
    // came. Either way the stored object validates.
    QTest::addColumn<bool>("worklist");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("enviado");
    // In DICOM the backslash separates values, '=' groups and '^' the parts of a name, of which
    // there are at most five. Left as they are, they would split this name or make it invalid.
    QTest::newRow("cadastro com \\ ^ =") << false << QStringLiteral("Souza\\Maria^Ana=Luz^B^C^D^E")
                                      << QStringLiteral("Souza Maria Ana Luz B C D E");
    QTest::newRow("cadastro comum") << false << QStringLiteral("Maria Aparecida Souza")
                                    << QStringLiteral("Maria Aparecida Souza");
    QTest::newRow("worklist") << true << QStringLiteral("SOUZA^MARIA APARECIDA") << QStringLiteral("SOUZA^MARIA APARECIDA");
}

void TstEnvioRelatorio::nomeDoPacienteNoArquivo()
{
    QFETCH(bool, worklist);
    QFETCH(QString, nome);
    QFETCH(QString, enviado);
    TCenario c;
    QString nomeDoExame = nome;
    if (!worklist) {
        // A new exam of a registered patient, as the exams page makes it.
        c.Config()->DicomDisponivel = true;
        // Answers the exam type question without a window. The hook is cleared right after
        // NovoExame.
        AjustaEscolheTipoExame([](int) { return int(ExameMAPA); });
        QVERIFY(c.NovoPaciente(nome) > 0);
        c.Pacientes().NovoExame(ExameMAPA);
        AjustaEscolheTipoExame({});
        auto* novo = dynamic_cast<TExameMRPA*>(c.Pacientes().PegaExameAtual());
        QVERIFY(novo);
        // The name NovoExame put on the exam is copied here, because the exam that gets sent is
        // the one opened further down by Exame().
        nomeDoExame = novo->PegaDcmPatientName();
    }
    // As a PDF the report is a single object, so checking the first one received is enough.
    c.Config()->AjustaEncapsulamentoDicom(1);
    c.Exame().AjustaDcmPatientName(nomeDoExame);
    QVERIFY(c.Relatorio().EnviaDicom(&c.painel));
    const QStringList recebidos = c.loja.Recebidos();
    QCOMPARE(recebidos.size(), 1);
    QCOMPARE(dicomteste::Valor(dicomteste::Dump(recebidos.first()), "PatientName"), enviado);
    const QStringList erros = dicomteste::ErrosDciodvfy(recebidos.first());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
}

void TstEnvioRelatorio::falhaMostraOMotivo_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("servidor recusa o PDF") << int(TArmazenamentoTeste::Recusa) << true;
    QTest::newRow("servidor sem JPEG") << int(TArmazenamentoTeste::SemCompressao) << false;
}

// "Enviar DICOM" that fails: the generic text, then why (the send's own
// words), in one box.
void TstEnvioRelatorio::falhaMostraOMotivo()
{
    QFETCH(int, modo);
    QFETCH(bool, pdf);
    TCenario c{TArmazenamentoTeste::TModo(modo)};
    c.Config()->AjustaEncapsulamentoDicom(pdf ? 1 : 0);
    c.Config()->DicomDisponivel = true;
    c.Exame().AjustaDcmExameDicom(1);
    c.Relatorio().EnviaExameDicom({});
    const QString generico = QStringLiteral("Erro: O exame não foi enviado. Verifique suas configurações do módulo "
                                            "DICOM ou entre em contato com o administrador do sistema.");
    const QString motivo = c.Relatorio().MotivoFalhaDicom();
    // Without this check an empty reason would still satisfy the comparison of the composed text.
    QVERIFY(!motivo.trimmed().isEmpty());
    QCOMPARE(c.mensagens.UltimoTexto(), generico + u'\n' + motivo);
    QCOMPARE(c.mensagens.Mensagens().last().titulo, QStringLiteral("Pressoria"));
    QVERIFY(c.loja.Recebidos().isEmpty());
}

QTEST_MAIN(TstEnvioRelatorio)
#include "tst_enviorelatorio.moc"
