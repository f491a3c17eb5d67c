/*
 * Tests the platform helpers for numbers, dates, code page 1252, letter case, INI files, stored
 * settings, folders, password hashes and Qt's own texts. They are mostly direct calls compared
 * with fixed values, some fed by rows from a _data slot. Tests that write files or settings first
 * create a TAmbienteTeste and take their paths from it. Three settings act on the whole program:
 * the clock, put back when its test object goes away, the password cost, left at the minimum by
 * the test that changes it, and the language, installed by the first slot.
 */
#include "ambiente.h"
#include "platform/arquivoini.h"
#include "platform/cp1252.h"
#include "platform/datahora.h"
#include "platform/formato.h"
#include "platform/senhas.h"
#include "platform/pastas.h"
#include "platform/traducoes.h"
#include "platform/registro.h"
#include "platform/senhas.h"
#include "relogioteste.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <sodium.h>

class TstBasicos : public QObject {
    Q_OBJECT
private slots:
    void textosDoQtEmPortugues();
    void formataNumero_data();
    void formataNumero();
    void leNumero();
    void cp1252IdaVolta();
    void cp1252ForaDaPagina();
    void caixa();
    void dataHora();
    void relogio();
    void ini();
    void hashDeSenha_data();
    void hashDeSenha();
    void iniFora_data();
    void iniFora();
    void pastaDados();
    void registro();
    void custoDaSenha();
};

// In a mask "0" always shows a digit, "#" shows one only where needed, and "," groups thousands.
// The mask is written with a decimal point, but the result uses the Brazilian comma.
void TstBasicos::formataNumero_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("meio sobe") << 2.45 << "0.0" << "2,5";
    QTest::newRow("meio negativo") << -2.45 << "0.0" << "-2,5";
    // The nearest double to 2.675 lies slightly below it, so rounding the stored value would give
    // 2,67. The rounding has to follow the decimal number as written.
    QTest::newRow("2.675") << 2.675 << "0.00" << "2,68";
    // Halves move away from zero: 120.5 gives 121, where rounding to even would give 120. The
    // negative row above follows the same rule.
    QTest::newRow("inteiro") << 120.5 << "0" << "121";
    QTest::newRow("zero 0.0") << 0.0 << "0.0" << "0,0";
    QTest::newRow("opcionais") << 12.5 << "##.##" << "12,5";
    // With only optional decimals and none to show, the comma goes too.
    QTest::newRow("opcionais inteiro") << 12.0 << "##.##" << "12";
    QTest::newRow("vai um") << 9.96 << "0.0" << "10,0";
    QTest::newRow("milhares") << 1234567.0 << "#,##0" << "1.234.567";
    // Rounding to zero must also drop the sign; "-0,0" would be wrong.
    QTest::newRow("negativo que zera") << -0.04 << "0.0" << "0,0";
}

void TstBasicos::formataNumero()
{
    QFETCH(double, v);
    QFETCH(QString, mascara);
    QFETCH(QString, esperado);
    QCOMPARE(formato::FormataNumero(v, mascara), esperado);
}

void TstBasicos::leNumero()
{
    double v = -1;
    QVERIFY(formato::LeNumero(QStringLiteral("1,5"), v));
    QCOMPARE(v, 1.5);
    // Empty text is accepted and sets the value to 0, unlike "abc", which is refused.
    QVERIFY(formato::LeNumero(QString(), v));
    QCOMPARE(v, 0.0);
    QVERIFY(!formato::LeNumero(QStringLiteral("abc"), v));
    // 1.005 is stored slightly below the half, as 2.675 is, and must still round up.
    QCOMPARE(formato::Arredonda(1.005, 2), 1.01);
}

void TstBasicos::cp1252IdaVolta()
{
    // Every byte must come back as itself, including the five codes to which page 1252 assigns no
    // character.
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    QCOMPARE(cp1252::Codifica(cp1252::Decodifica(todos)), todos);
    QCOMPARE(cp1252::Codifica(QStringLiteral("Atenção €")), QByteArray("Aten\xE7\xE3o \x80"));
}

void TstBasicos::cp1252ForaDaPagina()
{
    QCOMPARE(cp1252::Codifica(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    // The character takes two QChars but is a single character, so it becomes one "?" and not two.
    QCOMPARE(cp1252::Codifica(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));
}

// The two AZ functions change only the letters A to Z and leave accented ones alone. The two
// Pagina functions also change accented letters.
void TstBasicos::caixa()
{
    QCOMPARE(MaiusculasAZ(QStringLiteral("josé ação")), QStringLiteral("JOSé AçãO"));
    // µ and ß stay because the page has no single capital for them; QString::toUpper() would turn
    // ß into "SS".
    QCOMPARE(MaiusculasPagina(QStringLiteral("josé ação ÿ œ µ ß")), QStringLiteral("JOSÉ AÇÃO Ÿ Œ µ ß"));
    QCOMPARE(MinusculasAZ(QStringLiteral("NÂO")), QStringLiteral("nÂo"));
    QCOMPARE(MinusculasPagina(QStringLiteral("NÂO")), QStringLiteral("nâo"));
}

void TstBasicos::dataHora()
{
    // Day 0 is 30/12/1899. Dates are whole days counted from there and the time of day is the
    // fraction, which is why a date and an hour can be added.
    QCOMPARE(datahora::CodificaData(1899, 12, 30), 0.0);
    QCOMPARE(datahora::CodificaData(2000, 1, 1), 36526.0);
    const TDateTime v = datahora::CodificaData(2026, 12, 17) + datahora::CodificaHora(23, 59);
    QCOMPARE(datahora::FormataDataHora(v), QStringLiteral("17/12/2026 23:59"));
    // Zeros in front, the day the count starts on, a year past 9999.
    QCOMPARE(datahora::FormataDataHora(datahora::CodificaData(2026, 1, 5) + datahora::CodificaHora(7, 5)),
             QStringLiteral("05/01/2026 07:05"));
    QCOMPARE(datahora::FormataDataHora(0.0), QStringLiteral("30/12/1899 00:00"));
    QCOMPARE(datahora::FormataData(datahora::CodificaData(10000, 3, 1)), QDate(10000, 3, 1).toString(u"dd/MM/yyyy"));
    QCOMPARE(datahora::DeQDateTime(datahora::ParaQDateTime(v)), v);
    TDateTime lido = 0;
    QVERIFY(datahora::LeDataHora(QStringLiteral("17/12/2026 23:59"), lido));
    QCOMPARE(datahora::Arredonda9(lido), datahora::Arredonda9(v));
    // A day the month does not have is refused, not carried over into March.
    QVERIFY(!datahora::LeDataHora(QStringLiteral("31/02/2026"), lido));
}

void TstBasicos::relogio()
{
    const QDateTime fixo(QDate(2026, 12, 15), QTime(14, 30, 5));
    {
        // The test clock replaces the program's clock as long as r exists, hence the inner block:
        // its end brings the system clock back.
        TRelogioTeste r(fixo);
        QCOMPARE(datahora::ParaQDateTime(datahora::Agora()), fixo);
        r.AvancaSegundos(60);
        QCOMPARE(datahora::ParaQDateTime(datahora::Agora()), fixo.addSecs(60));
    }
    // The system clock is back.
    QVERIFY(std::abs(datahora::Agora() - datahora::DeQDateTime(QDateTime::currentDateTime())) < 1.0 / 1440);
}

void TstBasicos::ini()
{
    TAmbienteTeste amb;
    const QString caminho = amb.Arquivo(QStringLiteral("t.ini"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file mixes both line endings and has spaces around one "=", which must not become part
    // of the key or the value.
    f.write("[DataBase]\r\nTIPO = rede\r\nLocal=C:\\Dados\\P.GDB\r\n[dlls]\nDriver=x.dll\n");
    f.close();
    TArquivoIni ini(caminho);
    QCOMPARE(ini.LeTexto(QStringLiteral("database"), QStringLiteral("Tipo")), QStringLiteral("rede"));
    QCOMPARE(ini.LeTexto(QStringLiteral("DATABASE"), QStringLiteral("LOCAL")), QStringLiteral("C:\\Dados\\P.GDB"));
    QCOMPARE(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Ip"), QStringLiteral("pad")), QStringLiteral("pad"));
    // The key differs in case from the "Driver" in the file. It has to replace that entry, as the
    // new reader below gets y.dll under the old spelling.
    ini.EscreveTexto(QStringLiteral("DLLS"), QStringLiteral("driver"), QStringLiteral("y.dll"));
    ini.EscreveTexto(QStringLiteral("Nova"), QStringLiteral("Ação"), QStringLiteral("sim"));
    QVERIFY(ini.Grava());
    TArquivoIni relido(caminho);
    QCOMPARE(relido.LeTexto(QStringLiteral("Dlls"), QStringLiteral("Driver")), QStringLiteral("y.dll"));
        QCOMPARE(relido.LeTexto(QStringLiteral("nova"), QStringLiteral("Ação")), QStringLiteral("sim"));
}

namespace {
// A real Argon2id hash of "segredo" at the given cost.
QString HashComCusto(unsigned long long passadas, size_t memoriaBytes)
{
    char hash[crypto_pwhash_STRBYTES];
    // sodium_init() returns 1 when the library is already set up, so only a negative result is a
    // failure. The 7 is the length of the password. On failure the empty result fails the
    // "$argon2" check in hashDeSenha.
    if (sodium_init() < 0 || crypto_pwhash_str_alg(hash, "segredo", 7, passadas, memoriaBytes,
                                                   crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(hash);
}
} // namespace

void TstBasicos::hashDeSenha_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("aceita"); // for the right password
    QTest::newRow("feito pelo programa") << senhas::Protege("segredo") << true;
    // Four passes are still accepted and the five of the next row are not.
    QTest::newRow("no limite") << HashComCusto(4, 8192) << true;
    // A stored hash edited to cost more is refused without being run.
    QTest::newRow("passadas demais") << HashComCusto(5, 8192) << false;
    QString memoria = HashComCusto(1, 8192);
    // The m field counts KiB: the 8192 bytes asked for appear as m=8, and 4194304 stands for 4
    // GiB.
    memoria.replace(QStringLiteral("m=8,"), QStringLiteral("m=4194304,"));
    QTest::newRow("memoria demais") << memoria << false;
    QString passadas = HashComCusto(1, 8192);
    passadas.replace(QStringLiteral("t=1,"), QStringLiteral("t=50,"));
    QTest::newRow("cinquenta passadas") << passadas << false;
    QTest::newRow("outro formato") << QStringLiteral("$argon2i$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA") << false;
}

void TstBasicos::hashDeSenha()
{
    QFETCH(QString, hash);
    QFETCH(bool, aceita);
    QVERIFY(hash.startsWith(QStringLiteral("$argon2")));
    QCOMPARE(senhas::Confere(hash, "segredo"), aceita);
    QVERIFY(!senhas::Confere(hash, "outra"));
}

void TstBasicos::iniFora_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("local"); // [DataBase] Local as read; empty when the file is refused
    QTest::addColumn<QString>("erro");
    // An editor's byte-order mark: the file is UTF-8.
    QTest::newRow("marca UTF-8") << QByteArray("\xEF\xBB\xBF[DataBase]\r\nLocal=C:/Usu\xC3\xA1rios/P.GDB\r\n")
                                 << QString::fromUtf8("C:/Usuários/P.GDB") << QString();
    // Many keys: the first of each name wins, as before.
    QByteArray muitas("[DataBase]\r\n");
    // Each round writes two keys that differ only in case, 40000 in all. Chave19999 must read "v",
    // and in the same way "ultima" wins over "outra".
    for (int i = 0; i < 20000; ++i)
        muitas += "Chave" + QByteArray::number(i) + "=v\r\nchave" + QByteArray::number(i) + "=repetida\r\n";
    QTest::newRow("quarenta mil chaves") << muitas + "Local=ultima\r\nLOCAL=outra\r\n" << "ultima" << QString();
    // The comment filler alone fills the whole limit of 1048576 bytes, so the lines before it push
    // the file over.
    QTest::newRow("maior que o limite") << QByteArray("[DataBase]\r\nLocal=x\r\n") + QByteArray(1024 * 1024, ';')
                                        << QString() << "mais do que os 1048576 que ele pode ter";
}

void TstBasicos::iniFora()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, local);
    QFETCH(QString, erro);
    TAmbienteTeste amb;
    const QString caminho = amb.Arquivo(QStringLiteral("DBC.INI"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    TArquivoIni ini(caminho);
    QCOMPARE(ini.LeTexto(QStringLiteral("database"), QStringLiteral("local")), local);
    QVERIFY2(erro.isEmpty() ? ini.Erro().isEmpty() : ini.Erro().contains(erro), qPrintable(ini.Erro()));
    // The constructor has already read the file, as the checks above show. Loading again must give
    // the same verdict.
    QCOMPARE(ini.Carrega(), erro.isEmpty());
    if (erro.isEmpty())
        QCOMPARE(ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Chave19999")),
                 conteudo.contains("Chave19999") ? QStringLiteral("v") : QString());
}

void TstBasicos::pastaDados()
{
    TAmbienteTeste amb;
    QCOMPARE(pastas::DadosCompartilhados(), amb.PastaDados());
    // Backslashes in the stored path become "/" and a relative path is placed under the given
    // folder. The absolute path below ignores that folder.
    QCOMPARE(pastas::CaminhoLocal(QStringLiteral("DB\\Pressoria.GDB"), QStringLiteral("/x/y")),
             QStringLiteral("/x/y/DB/Pressoria.GDB"));
    QCOMPARE(pastas::CaminhoLocal(QStringLiteral("/abs/P.GDB"), QStringLiteral("/x")), QStringLiteral("/abs/P.GDB"));
}

void TstBasicos::registro()
{
    TAmbienteTeste amb;
    {
        TRegistro r;
        // Without the create flag a missing key does not open. The next line creates it.
        QVERIFY(!r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Relatorio"), false));
        QVERIFY(r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Relatorio"), true));
        r.EscreveTexto(QStringLiteral("Cor"), QStringLiteral("255"));
        r.FechaChave();
    }
    // A second object has to find the value, which shows that it was stored and not just held by
    // the first one.
    TRegistro r;
    QVERIFY(r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Relatorio"), false));
    QVERIFY(r.ValorExiste(QStringLiteral("Cor")));
    QCOMPARE(r.LeTexto(QStringLiteral("Cor")), QStringLiteral("255"));
    QVERIFY(QFile::exists(amb.Raiz() + QStringLiteral("/config/Velantis/Pressoria.ini")));
}

// The program hashes at libsodium's interactive cost; the test support's
// cheaper cost leaves hashes any cost can check.
void TstBasicos::custoDaSenha()
{
    const QByteArray senha("s3nh@ 1");
    // The cost is set for the whole program and affects new hashes only. Each hash records its own
    // cost, so the expensive one can still be checked after the setting has been lowered.
    senhas::AjustaCusto(senhas::CustoPadrao());
    const QString padrao = senhas::Protege(senha);
    QVERIFY2(padrao.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(padrao));
    senhas::AjustaCusto(senhas::CustoMinimo());
    const QString barato = senhas::Protege(senha);
    QVERIFY2(barato.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$")), qPrintable(barato));
    QVERIFY(senhas::Protege(senha) != barato); // a new salt each time
    for (const QString& hash : {padrao, barato}) {
        QVERIFY(senhas::Confere(hash, senha));
        QVERIFY(!senhas::Confere(hash, "s3nh@ 2"));
    }
    // A stored value that is not a hash is refused even when it equals the password.
    QVERIFY(!senhas::Confere(QStringLiteral("s3nh@ 1"), senha));
    // Extra characters make the text longer than a hash can be, and it must be refused although
    // its beginning is valid.
    QVERIFY(!senhas::Confere(barato + QString(200, u'x'), senha));
}

// Qt's standard buttons and file dialogs speak the program's language.
void TstBasicos::textosDoQtEmPortugues()
{
    QVERIFY(traducoes::InstalaPortugues(*QCoreApplication::instance()));
    // The default locale has to change along with the texts.
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Procurar em:"));
}

// Starts only a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TstBasicos)
#include "tst_basicos.moc"
