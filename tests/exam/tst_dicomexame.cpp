/*
 * Checks how an exam's DICOM data is made: weight and height read from text, UID syntax, the
 * decimal form of a 128-bit number, the serial digits of a recorder, and the Study Instance UID
 * joined from root, serial and a part that differs between calls. Each table feeds the test of the
 * same name, one row per run. The Study Instance UID rows build on the smaller rules, so a change
 * to the serial or syntax rules shows up there too. The last test takes the root from the registry
 * instead of an argument.
 */
#include "ambiente.h"
#include "exam/dicomexame.h"
#include "exam/examemrpa.h"
#include "platform/registro.h"
#include "platform/uid.h"

#include <QTest>
#include <stdexcept>

namespace {

void GravaRaiz(const QString& raiz)
{
    TRegistro r;
    r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Instalacao"), true);
    r.EscreveTexto(QStringLiteral("RaizUID"), raiz);
    r.FechaChave();
}

// Ends in a dot and has 29 characters, so 35 of the 64 allowed in a UID are left for the serial
// and the rest. Rows append the serial without adding a dot.
const QString kRaiz = QStringLiteral("1.2.826.0.1.3680043.10.999.3.");

} // namespace

class TstDicomExame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_amb = std::make_unique<TAmbienteTeste>(); }
    void convertePesoAltura_data();
    void convertePesoAltura();
    void convertePesoAlturaRecusa_data();
    void convertePesoAlturaRecusa();
    void uidValido_data();
    void uidValido();
    void decimal128_data();
    void decimal128();
    void serial_data();
    void serial();
    void studyInstanceUID_data();
    void studyInstanceUID();
    void raizConfigurada();

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
};

void TstDicomExame::convertePesoAltura_data()
{
    QTest::addColumn<QString>("textoPeso");
    QTest::addColumn<QString>("textoAltura");
    QTest::addColumn<float>("peso");
    QTest::addColumn<float>("altura");
    QTest::newRow("vírgulas") << "70,5" << "1,72" << 70.5f << 172.0f;
    QTest::newRow("pontos") << "70.5" << "1.72" << 70.5f << 172.0f;
    // Without a decimal mark the height is taken as centimetres; with one it is metres and is
    // multiplied by 100, so "1,72" and "172" both give 172.
    QTest::newRow("altura em centímetros") << "70" << "172" << 70.0f << 172.0f;
    QTest::newRow("só a última marca decide") << "1,5" << "1.80" << 1.5f << 180.0f;
    QTest::newRow("peso vazio fica") << "" << "1,72" << 61.0f << 172.0f;
    QTest::newRow("altura vazia fica") << "80" << "" << 80.0f << 165.0f;
    // Blank text leaves the caller's number alone: 61 and 165 are the starting values set in
    // convertePesoAltura.
    QTest::newRow("só brancos contam como vazio") << "  " << " " << 61.0f << 165.0f;
}

void TstDicomExame::convertePesoAltura()
{
    QFETCH(QString, textoPeso);
    QFETCH(QString, textoAltura);
    QFETCH(float, peso);
    QFETCH(float, altura);
    float p = 61, a = 165;
    ConvertePesoAlturaWorklist(textoPeso, p, textoAltura, a);
    QCOMPARE(p, peso);
    QCOMPARE(a, altura);
}

void TstDicomExame::convertePesoAlturaRecusa_data()
{
    QTest::addColumn<QString>("textoPeso");
    QTest::addColumn<QString>("textoAltura");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("peso sem número") << "setenta" << "1,72" << "O valor \"setenta\" informado para o peso";
    // Two marks in one number are refused instead of being read as thousands and decimals, so this
    // does not become 1070.5.
    QTest::newRow("milhar e decimal") << "1.070,5" << "1,72" << "O valor \"1.070,5\" informado para o peso";
    // Only the height fails here, yet the weight must stay at 61 as well, so both texts have to be
    // converted before either number is written.
    QTest::newRow("altura com letra") << "70" << "1,7m" << "O valor \"1,7m\" informado para a altura";
    QTest::newRow("duas marcas na altura") << "70" << "1,7,2" << "para a altura não é um número válido";
}

void TstDicomExame::convertePesoAlturaRecusa()
{
    QFETCH(QString, textoPeso);
    QFETCH(QString, textoAltura);
    QFETCH(QString, mensagem);
    float p = 61, a = 165;
    try {
        ConvertePesoAlturaWorklist(textoPeso, p, textoAltura, a);
        QFAIL("aceitou um texto que não é número");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(mensagem), e.what());
    }
    // a refused pair changes neither number
    QCOMPARE(p, 61.0f);
    QCOMPARE(a, 165.0f);
}

void TstDicomExame::uidValido_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::newRow("simples") << "1.2.840.10008" << true;
    QTest::newRow("componente zero") << "1.0.2" << true;
    QTest::newRow("zero à esquerda") << "1.02.3" << false;
    QTest::newRow("componente vazio") << "1..2" << false;
    QTest::newRow("ponto final") << "1.2." << false;
    QTest::newRow("letra") << "1.2a" << false;
    QTest::newRow("vazio") << "" << false;
    // The two characters of "1." plus 62 digits make exactly 64, the longest UID accepted; the
    // next row is one over.
    QTest::newRow("64 caracteres") << QString(62, u'1').prepend(QStringLiteral("1.")) << true;
    QTest::newRow("65 caracteres") << QString(63, u'1').prepend(QStringLiteral("1.")) << false;
}

void TstDicomExame::uidValido()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QCOMPARE(uid::UIDValido(texto), valido);
}

void TstDicomExame::decimal128_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("decimal");
    QTest::newRow("zero") << QByteArray(16, '\0') << "0";
    QTest::newRow("10^9 exato") << QByteArray::fromHex("0000000000000000000000003b9aca00") << "1000000000";
    QTest::newRow("2^64") << QByteArray::fromHex("00000000000000010000000000000000") << "18446744073709551616";
    // This is 10^12 + 1. A conversion that works in groups of digits must pad the inner groups
    // with zeros, or the middle of the number would shrink.
    QTest::newRow("zeros no meio") << QByteArray::fromHex("0000000000000000000000e8d4a51001") << "1000000000001";
    QTest::newRow("máximo") << QByteArray(16, '\xff') << "340282366920938463463374607431768211455";
}

void TstDicomExame::decimal128()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decimal);
    QCOMPARE(uid::Decimal128(bytes), decimal);
}

void TstDicomExame::serial_data()
{
    QTest::addColumn<QString>("gravador");
    QTest::addColumn<QString>("serial");
    // The leading digit goes, and so does everything that is not a digit, which leaves 9875.
    QTest::newRow("marcas e letras saem") << "4X-9_8.7 5" << "9875";
    QTest::newRow("só o dígito do tipo") << "2" << "";
    QTest::newRow("vazio") << "" << "";
    // Leading zeros survive this step. MontaStudyInstanceUID drops them, since a UID component may
    // start with zero only if it is zero itself.
    QTest::newRow("zeros à esquerda ficam aqui") << "00123" << "0123";
}

void TstDicomExame::serial()
{
    QFETCH(QString, gravador);
    QFETCH(QString, serial);
    QCOMPARE(SerialParaStudyInstanceUID(gravador), serial);
}

void TstDicomExame::studyInstanceUID_data()
{
    QTest::addColumn<QString>("gravador");
    QTest::addColumn<QString>("raiz");
    QTest::addColumn<QString>("inicio");
    QTest::newRow("raiz e serial") << "4X-9_8.7 5" << kRaiz << kRaiz + "9875.";
    QTest::newRow("raiz sem ponto final") << "3123456" << "1.2.3" << "1.2.3.123456.";
    QTest::newRow("serial com zeros à esquerda") << "000120" << kRaiz << kRaiz + "120.";
    QTest::newRow("serial só de zeros") << "1000" << kRaiz << kRaiz + "0.";
    QTest::newRow("sem serial") << "" << kRaiz << kRaiz;
    // 29 characters of root and 80 of serial exceed 64, so the serial has to be cut. The row fixes
    // only its first two digits; the UIDValido check in the test caps the length.
    QTest::newRow("serial longo") << "0" + QString(80, u'7') << kRaiz << kRaiz + "77";
    QTest::newRow("raiz longa") << "0123" << "1." + QString(28, u'2') << "1." + QString(28, u'2') + ".123.";
    QTest::newRow("sem raiz") << "4123" << "" << "2.25.";
    QTest::newRow("raiz inválida") << "4123" << "1.02.x" << "2.25.";
    // This root has 62 characters and valid syntax, but leaves no room for a serial and a varying
    // part, so the result falls back to 2.25.
    QTest::newRow("raiz grande demais") << "4123" << "1." + QString(60, u'3') << "2.25.";
}

void TstDicomExame::studyInstanceUID()
{
    QFETCH(QString, gravador);
    QFETCH(QString, raiz);
    QFETCH(QString, inicio);
    const QString a = MontaStudyInstanceUID(gravador, raiz);
    const QString b = MontaStudyInstanceUID(gravador, raiz);
    QVERIFY2(uid::UIDValido(a), qPrintable(a));
    QVERIFY2(a.startsWith(inicio), qPrintable(a));
    // The same input must give two different UIDs, or two exams of one recorder would share an
    // identifier.
    QVERIFY2(a != b, qPrintable(a));
}

void TstDicomExame::raizConfigurada()
{
    TExameMRPA exame;
    exame.AjustaGravador(QStringLiteral("0AB-12"));

    GravaRaiz(QString());
    GeraStudyInstanceUID(exame);
    QVERIFY2(exame.PegaDcmStudyInstanceUID().startsWith(QStringLiteral("2.25.")),
             qPrintable(exame.PegaDcmStudyInstanceUID()));

    // The exam already holds a UID from the call above, so this also shows that generating again
    // replaces it.
    GravaRaiz(kRaiz);
    QCOMPARE(RaizUIDConfigurada(), kRaiz);
    GeraStudyInstanceUID(exame);
    const QString uid = exame.PegaDcmStudyInstanceUID();
    QVERIFY2(uid.startsWith(kRaiz + QStringLiteral("12.")), qPrintable(uid));
    QVERIFY2(uid::UIDValido(uid), qPrintable(uid));
}

QTEST_GUILESS_MAIN(TstDicomExame)
#include "tst_dicomexame.moc"
