// The home recorder's reports and messages as pure functions: report
// layouts, reply assembly, checksum, base 62, identifier and initialisation
// messages, and the block fixtures of tests/data/recorders/microlife3ac1pc.
#include "microlife3ac1pcfalso.h"
#include "recorders/microlife3ac1pcprotocolo.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cctype>
#include <clocale>

using namespace microlife;

namespace {
// Builds bytes from pairs written as in a dump: "00 04" gives two bytes. Zero bytes survive,
// whereas a QByteArray made from a C string ends at the first one.
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto).replace(' ', "")); }
} // namespace

// Each test calls the functions directly, with no component, thread or event loop. Slots ending in
// _data supply the rows on which their namesakes run.
class TstMicrolife3ac1pcProtocolo : public QObject {
    Q_OBJECT
private slots:
    void relatorioComando_data();
    void relatorioComando();
    void relatoriosMensagem_data();
    void relatoriosMensagem();
    void relatorioFeature();
    void cargaDeEntrada_data();
    void cargaDeEntrada();
    void montagemDaResposta_data();
    void montagemDaResposta();
    void checksum_data();
    void checksum();
    void base62_data();
    void base62();
    void conversoes();
    void gravacaoDeIds_data();
    void gravacaoDeIds();
    void identificacaoDoBloco();
    void blocos_data();
    void blocos();
    void identificadorForaDaBase62_data();
    void identificadorForaDaBase62();
    void identificadorSoOs62SobLatin1();
    void entradaCurtaMam();
    void contagemDaIdentificacao_data();
    void contagemDaIdentificacao();
    void inicializacao();
    void numeroSerie();
};

// The expected reports differ in one byte, index 5, which holds the command character: code 22
// gives 0x22 and code 3 gives 0x3E. The rest of the nine bytes is fixed.
void TstMicrolife3ac1pcProtocolo::relatorioComando_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QByteArray>("relatorio");
    QTest::newRow("'\"' bloco") << 22 << Hex("00 04 12 16 18 22 00 00 00");
    QTest::newRow("'>' série") << 3 << Hex("00 04 12 16 18 3E 00 00 00");
    QTest::newRow("'!' fim") << 21 << Hex("00 04 12 16 18 21 00 00 00");
    QTest::newRow("'#' ids") << 23 << Hex("00 04 12 16 18 23 00 00 00");
    QTest::newRow("'$' firmware") << 24 << Hex("00 04 12 16 18 24 00 00 00");
    QTest::newRow("'&' parâmetros") << 26 << Hex("00 04 12 16 18 26 00 00 00");
    QTest::newRow("''' inicialização") << 27 << Hex("00 04 12 16 18 27 00 00 00");
}

void TstMicrolife3ac1pcProtocolo::relatorioComando()
{
    QFETCH(int, codigo);
    QFETCH(QByteArray, relatorio);
    QCOMPARE(RelatorioComando(CaracterComando(codigo)), relatorio);
    // Code 25 falls between the valid 24 and 26, so a mapping that merely counted upwards would
    // fail here.
    QCOMPARE(CaracterComando(25), char(0)); // no command for other codes
}

void TstMicrolife3ac1pcProtocolo::relatoriosMensagem_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("relatorios");
    QTest::addColumn<QByteArray>("ultimo");
    // Message byte i is 'A' + i: the tenth report of 65 bytes holds bytes 63
    // and 64, then bytes 58 to 62 left from the ninth.
    QByteArray dez(9, '\0');
    // Index 0 stays zero and index 1 is the count byte; the seven data bytes start at index 2.
    dez[1] = 7;
    // 65 bytes are nine chunks of 7 plus 2. Byte 63 is 0x41 + 63 = 0x80 and byte 64 is 0x81; bytes
    // 58 to 62 are 0x7B to 0x7F, still in positions 2 to 6 from the ninth chunk.
    const char* resto = "\x80\x81\x7B\x7C\x7D\x7E\x7F";
    dez.replace(2, 7, resto, 7);
    QTest::newRow("65 bytes") << 65 << 10 << dez;
    // With no earlier chunk to leave bytes behind, the unused positions are zero.
    QTest::newRow("3 bytes: zeros after them") << 3 << 1 << Hex("00 07 41 42 43 00 00 00 00");
    // An exact multiple of 7 must not add an empty third report; the second holds bytes 7 to 13,
    // 0x48 to 0x4E.
    QTest::newRow("14 bytes: two whole chunks") << 14 << 2 << Hex("00 07 48 49 4A 4B 4C 4D 4E");
}

void TstMicrolife3ac1pcProtocolo::relatoriosMensagem()
{
    QFETCH(int, tamanho);
    QFETCH(int, relatorios);
    QFETCH(QByteArray, ultimo);
    QByteArray mensagem;
    for (int i = 0; i < tamanho; ++i)
        mensagem += char('A' + i);
    const QList<QByteArray> r = RelatoriosMensagem(mensagem);
    QCOMPARE(r.size(), relatorios);
    for (const QByteArray& rel : r) {
        QCOMPARE(rel.size(), 9);
        QCOMPARE(rel[0], char(0));
        QCOMPARE(rel[1], char(7)); // the count byte is 7 even in a short last chunk
    }
    QCOMPARE(r.last(), ultimo);
    // The first chunk starts at message byte 0. The padding matters just for the 3-byte row, whose
    // four missing bytes must be zero.
    QCOMPARE(r.first().mid(2), mensagem.left(7).leftJustified(7, '\0'));
}

void TstMicrolife3ac1pcProtocolo::relatorioFeature() { QCOMPARE(RelatorioFeature(), Hex("00 80 25 00 00 03")); }

void TstMicrolife3ac1pcProtocolo::cargaDeEntrada_data()
{
    QTest::addColumn<QByteArray>("relatorio");
    QTest::addColumn<QByteArray>("carga");
    QTest::newRow("F1") << Hex("F1 06 00 00 00 00 00 00") << Hex("06");
    // The low digit of the first byte is the number of useful bytes: F3 keeps three of the seven
    // that follow and ignores the rest.
    QTest::newRow("F3") << Hex("F3 30 31 32 33 34 35 36") << QByteArray("012");
    QTest::newRow("F7") << Hex("F7 30 31 32 33 34 35 36") << QByteArray("0123456");
    QTest::newRow("F0 descartado") << Hex("F0 30 31 32 33 34 35 36") << QByteArray();
    // Counts from 8 to 15 cannot be met by the seven bytes after the first, so such a report
    // yields nothing at all rather than a shortened payload.
    for (int b = 0xF8; b <= 0xFF; ++b) {
        QByteArray r = Hex("00 30 31 32 33 34 35 36");
        r[0] = char(b);
        QTest::addRow("%X descartado", b) << r << QByteArray();
    }
    // A low digit in the valid range is not enough: without F as the high digit the report is
    // dropped.
    QTest::newRow("06 descartado") << Hex("06 30 31 32 33 34 35 36") << QByteArray();
    // The first byte must not be read before the length is checked.
    QTest::newRow("vazio") << QByteArray() << QByteArray();
}

void TstMicrolife3ac1pcProtocolo::cargaDeEntrada()
{
    QFETCH(QByteArray, relatorio);
    QFETCH(QByteArray, carga);
    QCOMPARE(CargaRelatorio(relatorio), carga);
}

void TstMicrolife3ac1pcProtocolo::montagemDaResposta_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QByteArray>("carga");
    QTest::addColumn<QByteArray>("depois");
    // A payload that begins with 06 loses 00, 06, 15 and 17 wherever they stand: 06 30 00 15 31 17
    // 06 leaves 30 31, the characters "01".
    QTest::newRow("ACK: sem 00 06 15 17") << QByteArray("AB") << Hex("06 30 00 15 31 17 06") << QByteArray("AB01");
    // When 15 comes first the whole payload is dropped, including the ordinary characters after
    // it, and what was assembled before stays untouched.
    QTest::newRow("NAK: nada") << QByteArray("AB") << Hex("15 30 31") << QByteArray("AB");
    QTest::newRow("17: nada") << QByteArray("AB") << Hex("17 30 31") << QByteArray("AB");
    // When the payload starts with an ordinary character just the zeros go; 06 and 15 later in it
    // are kept as data.
    QTest::newRow("texto: sem 00") << QByteArray("AB") << Hex("30 00 06 15 01") << QByteArray("AB0\x06\x15\x01");
}

void TstMicrolife3ac1pcProtocolo::montagemDaResposta()
{
    QFETCH(QByteArray, antes);
    QFETCH(QByteArray, carga);
    QFETCH(QByteArray, depois);
    // Works in place: antes is both the reply so far and the result, so successive payloads build
    // one reply.
    AcrescentaCarga(antes, carga);
    QCOMPARE(antes, depois);
}

void TstMicrolife3ac1pcProtocolo::checksum_data()
{
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QByteArray>("soma");
    // The sum of the bytes modulo 256, as two hexadecimal digits: 97 + 98 + 99 = 294 = 0x126,
    // which leaves 26.
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("26");
    QTest::newRow("vazio") << QByteArray() << QByteArray("00");
    // 3 * 255 = 765 = 0x2FD. The bytes have to count as unsigned; taken as -1 each they would give
    // the same FD, so this row proves the wrap and not the sign.
    QTest::newRow("módulo 256") << QByteArray(3, char(0xFF)) << QByteArray("FD");
    QTest::newRow("maiúsculas") << QByteArray("\x0a") << QByteArray("0A");
}

void TstMicrolife3ac1pcProtocolo::checksum()
{
    QFETCH(QByteArray, texto);
    QFETCH(QByteArray, soma);
    QCOMPARE(Calcula_Checksum(texto), soma);
    QVERIFY(Checa_Checksum_Mensagem(texto + soma));
    // The extra "x" adds 0x78 to the sum, which is never a multiple of 256, so the old checksum
    // cannot match by chance.
    QVERIFY(!Checa_Checksum_Mensagem("x" + texto + soma));
    // Compared as written: lower-case digits do not check.
    if (soma != soma.toLower())
        QVERIFY(!Checa_Checksum_Mensagem(texto + soma.toLower()));
}

// The digits run 0-9, then A-Z for 10 to 35, then a-z for 36 to 61; swapping the two letter ranges
// would change every id stored with letters.
void TstMicrolife3ac1pcProtocolo::base62_data()
{
    QTest::addColumn<int>("valor");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QByteArray>("texto");
    QTest::newRow("0") << 0 << 4 << QByteArray("0000");
    QTest::newRow("9") << 9 << 2 << QByteArray("09");
    QTest::newRow("10 = A") << 10 << 1 << QByteArray("A");
    QTest::newRow("35 = Z") << 35 << 1 << QByteArray("Z");
    QTest::newRow("36 = a") << 36 << 1 << QByteArray("a");
    QTest::newRow("61 = z") << 61 << 1 << QByteArray("z");
    QTest::newRow("62 = 10") << 62 << 2 << QByteArray("10");
    // 171 = 2 * 62 + 47, and 47 is the twelfth lower-case letter, l; zeros fill the width of 4.
    QTest::newRow("171") << 171 << 4 << QByteArray("002l");
    QTest::newRow("3843 = zz") << 3843 << 2 << QByteArray("zz");
    QTest::newRow("14776335 = zzzz") << 14776335 << 4 << QByteArray("zzzz");
}

void TstMicrolife3ac1pcProtocolo::base62()
{
    QFETCH(int, valor);
    QFETCH(int, largura);
    QFETCH(QByteArray, texto);
    QCOMPARE(IntToBase62(valor, largura), texto);
    // Converting back must ignore the leading zeros added for the width, so "002l" is 171 again.
    QCOMPARE(Base62ToInt(texto), valor);
}

void TstMicrolife3ac1pcProtocolo::conversoes()
{
    QCOMPARE(HexToInt("14C"), 332);
    QCOMPARE(HexToInt("7d"), 125);
    // -1 marks text that is not hexadecimal, and the empty text too; it cannot be confused with a
    // converted value, which is not negative.
    QCOMPARE(HexToInt("G1"), -1);
    QCOMPARE(HexToInt(""), -1);
    QCOMPARE(Valida_Valor("0101", 2), 0);
    // Valida_Valor answers 0 for valid and -1 for invalid, so its result must not be tested as a
    // bool.
    QCOMPARE(Valida_Valor("0121", 2), -1);
    QCOMPARE(Valida_Valor("0778", 8), -1);
    QCOMPARE(Valida_Valor("aF09", 16), 0);
    // Both digits are decimal, yet base 10 is refused; the bases accepted in this test are 2, 8
    // and 16.
    QCOMPARE(Valida_Valor("10", 10), -1);
    QCOMPARE(CaracterToAscii("0z"), QByteArray("307A"));
    QCOMPARE(AsciiToCaracter("7A"), QByteArray("z"));
    QCOMPARE(AsciiToCaracter("7a"), QByteArray("z"));
    // The failure here is the two-character text "-1", not an empty array, so a caller has to
    // compare with it.
    QCOMPARE(AsciiToCaracter("7G"), QByteArray("-1"));
}

void TstMicrolife3ac1pcProtocolo::gravacaoDeIds_data()
{
    QTest::addColumn<int>("parametro");
    QTest::addColumn<QByteArray>("mensagem");
    // After eight header characters come the ids between two "00" pairs, each base 62 digit
    // written as its ASCII code: 3030326C is "002l" (171), 30303077 is "000w" (58) and 7A7A is
    // "zz". The last two characters are the checksum.
    QTest::newRow("15 apaga") << 15
                              << QByteArray("00000001003030326C303030777A7A00000000000000000000000000000000006C");
    // One header character changes from 0 to 1, which raises the sum by one: 6C becomes 6D.
    QTest::newRow("25 mantém") << 25
                               << QByteArray("00010001003030326C303030777A7A00000000000000000000000000000000006D");
}

void TstMicrolife3ac1pcProtocolo::gravacaoDeIds()
{
    QFETCH(int, parametro);
    QFETCH(QByteArray, mensagem);
    // The "zz" comes from the default third field of TIdentificacao, 3843. The result has 2 + 20 +
    // 2 = 24 characters whatever the ids are.
    QCOMPARE(ConstroiID({0, 0}), QByteArray("00") + CaracterToAscii("00000000zz") + "00");
    QCOMPARE(ConstroiID({171, 58}), QByteArray("003030326C303030777A7A00"));
    const QByteArray m = MensagemGravaId(parametro, {171, 58});
    QCOMPARE(m, mensagem);
    QCOMPARE(m.size(), 66);
    // 65 of the 66 characters go out: ten chunk reports, the last with the
    // first checksum digit and five stale bytes.
    const QList<QByteArray> r = RelatoriosMensagem(m.left(kTamanhoGravaId));
    QCOMPARE(r.size(), 10);
    // Positions 58 to 62 repeat from the ninth report because the tenth overwrites just its first
    // two data bytes. The digit at index 65 is never sent.
    QCOMPARE(r.last().mid(2), m.mid(63, 2) + m.mid(58, 5));
    QCOMPARE(r.last()[3], m[64]);
    // Zero is allowed and 14776335 is the largest value in four digits; a negative id must be
    // refused as well, not only one that is too large.
    QVERIFY(IdentificacaoCabe(14776335, 0));
    QVERIFY(!IdentificacaoCabe(14776336, 1));
    QVERIFY(!IdentificacaoCabe(1, -1));
}

void TstMicrolife3ac1pcProtocolo::identificacaoDoBloco()
{
    const QByteArray bloco = TMicrolifeFalso::LeBloco(QStringLiteral("uma_medida.txt"));
    QCOMPARE(ReconstroiIDPacienteExameMonitor(bloco), (TIdentificacao{171, 58, 3843}));
    // The ids written are the ids read back.
    const QByteArray m = MensagemGravaId(25, {14776335, 7, 3843});
    // The ids stand at the same offset in the message written and in the block read, so one
    // function decodes both.
    QCOMPARE(ReconstroiIDPacienteExameMonitor(m), (TIdentificacao{14776335, 7, 3843}));
    // The text is long enough but holds no hexadecimal pairs; all three fields then become -1, so
    // no partial identification comes out.
    QCOMPARE(ReconstroiIDPacienteExameMonitor(QByteArray(32, 'x')), (TIdentificacao{-1, -1, -1}));
}

void TstMicrolife3ac1pcProtocolo::blocos_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("quantidade");
    // Length is 34 plus 32 for each full entry: 66 for one, 98 for two, 3234 for a hundred. A
    // short entry takes 31, hence the 65 below.
    QTest::newRow("uma medida") << "uma_medida.txt" << 66 << int(TEstadoBloco::Tomado) << 1;
    QTest::newRow("N = 0") << "vazio.txt" << 34 << int(TEstadoBloco::Tomado) << 0;
    QTest::newRow("curta MAM") << "curta_mam.txt" << 65 << int(TEstadoBloco::Tomado) << 1;
    // A wrong checksum reads as Incompleto, not as an error of its own: more characters might
    // still be on their way, so the end of the wait is left to the caller. The count in this row
    // is not compared.
    QTest::newRow("soma errada espera") << "soma_errada.txt" << 66 << int(TEstadoBloco::Incompleto) << 1;
    // More than the 99 slots: the header is taken, no reading decoded.
    QTest::newRow("N = 100 só o cabeçalho") << "cem.txt" << 3234 << int(TEstadoBloco::Tomado) << 100;
    QTest::newRow("data irreal") << "data_irreal.txt" << 98 << int(TEstadoBloco::Tomado) << 2;
}

void TstMicrolife3ac1pcProtocolo::blocos()
{
    QFETCH(QString, arquivo);
    QFETCH(int, tamanho);
    QFETCH(int, estado);
    QFETCH(int, quantidade);
    const QByteArray bloco = TMicrolifeFalso::LeBloco(arquivo);
    QCOMPARE(bloco.size(), tamanho);
    // Filled by the first TentaBloco() and passed again to the attempts on prefixes. The checks at
    // the end therefore also need an incomplete attempt to leave the decoded readings in place.
    TBloco b;
    QCOMPARE(int(TentaBloco(bloco, b)), estado);
    if (estado == int(TEstadoBloco::Tomado))
        QCOMPARE(b.quantidade, quantidade);
    // Any shorter prefix waits: a block is never taken before it is whole.
    for (int n = 0; n < bloco.size(); n += 7)
        QVERIFY(TentaBloco(bloco.left(n), b) != TEstadoBloco::Tomado);

    // Both fixtures begin with the same reading, so one set of expected values serves for the two.
    if (arquivo == QLatin1String("uma_medida.txt") || arquivo == QLatin1String("data_irreal.txt")) {
        const TMedidaBloco& m = b.medidas[0];
        QVERIFY(m.valida);
        QCOMPARE(m.pad, 83); // 14C / 4
        QCOMPARE(m.pas, 125);
        QCOMPARE(m.map, 97);
        // 125 - 83 = 42; the mean above follows from it, 83 + 42 / 3 = 97.
        QCOMPARE(m.pp, 42);
        QCOMPARE(m.fc, 72);
        QVERIFY(!m.mam);
        QVERIFY(!m.arritmia);
        QCOMPARE(datahora::FormataDataHora(m.dataHora), QStringLiteral("15/03/2024 10:30"));
    }
    if (arquivo == QLatin1String("data_irreal.txt"))
        QVERIFY(!b.medidas[1].valida); // month 13: never delivered
    if (arquivo == QLatin1String("cem.txt")) {
        // The ids are still available from a block whose count is too large, which is why a
        // download can announce them before it refuses the readings.
        QCOMPARE(ReconstroiIDPacienteExameMonitor(bloco), (TIdentificacao{171, 58, 3843}));
        for (const TMedidaBloco& m : b.medidas)
            QVERIFY(!m.valida);
    }
}

void TstMicrolife3ac1pcProtocolo::identificadorForaDaBase62_data()
{
    QTest::addColumn<char>("caractere");
    QTest::newRow("#") << '#';
    QTest::newRow("branco") << ' ';
    // Lies between Z and a in ASCII, so a single range test from A to z would let it through.
    QTest::newRow("sublinhado") << '_';
    QTest::newRow("DEL") << char(0x7F);
    // The zero byte must be handled as one more character and not as the end of the text.
    QTest::newRow("nulo") << char(0);
    QTest::newRow("0xE9") << char(0xE9);
}

void TstMicrolife3ac1pcProtocolo::identificadorForaDaBase62()
{
    // A character outside 0-9A-Za-z in the identifier damages the block as a
    // wrong checksum does: it is never taken, so no exam is looked up by it.
    QFETCH(char, caractere);
    // The character takes the place of the first digit of the second id, "000w"; the first id and
    // the "zz" stay valid.
    QByteArray ids = "00" + CaracterToAscii(QByteArray("002l") + caractere + QByteArray("00wzz")) + "00";
    QByteArray texto = "00010000" + ids + TMicrolifeFalso::Entrada({});
    // The checksum is computed over the damaged text, so it matches and the refusal can come from
    // nothing but the identifier.
    const QByteArray bloco = texto + Calcula_Checksum(texto);
    // One bad digit voids all three fields, even though the first id could be decoded.
    QCOMPARE(ReconstroiIDPacienteExameMonitor(bloco), (TIdentificacao{-1, -1, -1}));
    TBloco b;
    QVERIFY(!ProcessaMensagem(bloco, b));
    QCOMPARE(int(TentaBloco(bloco, b)), int(TEstadoBloco::Incompleto));
    // The same block with a digit there is taken.
    texto.replace(18, 2, "30");
    // Offset 18 is 8 header characters, the "00" pair and 8 characters of the first id. The
    // checksum is computed anew because the text changed.
    QCOMPARE(int(TentaBloco(texto + Calcula_Checksum(texto), b)), int(TEstadoBloco::Tomado));
}

void TstMicrolife3ac1pcProtocolo::identificadorSoOs62SobLatin1()
{
    // Under a Latin-1 locale the C library takes bytes such as 0xE7 ("ç")
    // for letters. Every byte in the identifier, under such a locale when
    // the system can make one: only the 62 digits name an exam.
    QTemporaryDir pasta;
    // Compiles the locale into a temporary folder, so nothing is installed. The exit code is not
    // needed: if the tool is absent or fails, setlocale() below returns null and the test goes on
    // in the current locale.
    QProcess::execute(QStringLiteral("localedef"),
                      {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                       QStringLiteral("ISO-8859-1"), pasta.filePath(QStringLiteral("pt_BR.ISO-8859-1"))});
    const QByteArray caminhoAnterior = qgetenv("LOCPATH");
    // The C library looks for locales in the folder named here, so it must be set before
    // setlocale() is called.
    qputenv("LOCPATH", pasta.path().toLocal8Bit());
    // Copied into a string because a later setlocale() call may overwrite the text the pointer
    // refers to.
    const std::string anterior = std::setlocale(LC_CTYPE, nullptr);
    const bool latin1 = std::setlocale(LC_CTYPE, "pt_BR.ISO-8859-1") != nullptr;
    // QVERIFY leaves the function by return when it fails, so the locale and LOCPATH are put back
    // by a destructor; statements at the end would be skipped and later tests would run under the
    // changed locale.
    struct TRestaura {
        std::string local;
        QByteArray caminho;
        ~TRestaura()
        {
            std::setlocale(LC_CTYPE, local.c_str());
            if (caminho.isEmpty())
                qunsetenv("LOCPATH");
            else
                qputenv("LOCPATH", caminho);
        }
    } restaura{anterior, caminhoAnterior};
    if (latin1)
        QVERIFY(std::isalnum(0xE7)); // the locale the fault showed under
    else
        qInfo("Sem localidade Latin-1 neste sistema: os bytes conferidos na localidade atual.");

    for (int c = 0; c < 256; ++c) {
        // The ranges are written out instead of calling isalnum(), whose answer depends on the
        // very locale being tested.
        const bool digito = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const QByteArray ids = "00" + CaracterToAscii(QByteArray("002l") + char(c) + QByteArray("00wzz")) + "00";
        const QByteArray bloco = "00010000" + ids + TMicrolifeFalso::Entrada({});
        const TIdentificacao id = ReconstroiIDPacienteExameMonitor(bloco + Calcula_Checksum(bloco));
        // The byte sits in the second id, but paciente can stand for the result because a bad
        // digit turns every field into -1.
        QVERIFY2((id.paciente >= 0) == digito, qPrintable(QStringLiteral("byte 0x%1").arg(c, 2, 16, QChar(u'0'))));
    }
}

void TstMicrolife3ac1pcProtocolo::entradaCurtaMam()
{
    TBloco b;
    QVERIFY(ProcessaMensagem(TMicrolifeFalso::LeBloco(QStringLiteral("curta_mam.txt")), b));
    const TMedidaBloco& m = b.medidas[0];
    QVERIFY(m.valida);
    QVERIFY(m.mam);
    QVERIFY(m.arritmia);
    // Short and full entries keep the rate at different offsets; 0x72 is 114, not the 72 of the
    // full-entry fixture.
    QCOMPARE(m.fc, 0x72); // from offset 16
    QCOMPARE(m.pad, 80);
    QCOMPARE(m.pas, 130);
    QCOMPARE(m.pp, 50);
    // Rounded to the nearest integer; cutting the fraction would give 96.
    QCOMPARE(m.map, 97); // 80 + 50/3 = 96.67
    QCOMPARE(datahora::FormataDataHora(m.dataHora), QStringLiteral("16/03/2024 07:05"));

    // The byte 0x01 flags MAM and arrhythmia in a full entry.
    QByteArray e = TMicrolifeFalso::Entrada({});
    // This is the byte of value 1, not the character '1', placed in the flag position of an
    // otherwise default entry.
    e[10] = 0x01;
    QByteArray texto = QByteArray("00010000") + ConstroiID({1, 2}) + e;
    QVERIFY(ProcessaMensagem(texto + Calcula_Checksum(texto), b));
    QVERIFY(b.medidas[0].mam && b.medidas[0].arritmia);
    QCOMPARE(b.medidas[0].pas, 120);
    // Every decoding starts from empty slots.
    QVERIFY(ProcessaMensagem(TMicrolifeFalso::LeBloco(QStringLiteral("vazio.txt")), b));
    // b still held the reading from the previous call, so a decoder that did not clear its slots
    // would leave it valid here.
    QVERIFY(!b.medidas[0].valida);
    QCOMPARE(b.quantidade, 0);
}

void TstMicrolife3ac1pcProtocolo::contagemDaIdentificacao_data()
{
    QTest::addColumn<QByteArray>("mensagem");
    QTest::addColumn<int>("contagem");
    QTest::newRow("00 05") << QByteArray("0005xxxxxxxx") << 5;
    // The pairs act as decimal digits, 1 * 10 + 2 = 12; read as one hexadecimal number, 0102 would
    // be 258.
    QTest::newRow("01 02") << QByteArray("0102xxxxxxxx") << 12;
    QTest::newRow("00 00") << QByteArray("0000xxxxxxxx") << 0;
    // Starts with the same 0005 as the first row, but the message is too short, so the count is 0
    // rather than 5.
    QTest::newRow("9 caracteres") << QByteArray("000500000") << 0;
}

void TstMicrolife3ac1pcProtocolo::contagemDaIdentificacao()
{
    QFETCH(QByteArray, mensagem);
    QFETCH(int, contagem);
    QCOMPARE(ContagemIdentificacao(mensagem), contagem);
}

void TstMicrolife3ac1pcProtocolo::inicializacao()
{
    const TDateTime agora = datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(9, 5, 7);
    const QByteArray m = MensagemInicializacao(agora);
    // 84 characters, 2 of checksum and 3 zero bytes make 89.
    QCOMPARE(m.size(), 89);
    // The time comes first: 03 15 for month and day, 24 20 for the year in two halves, then 09 05
    // 07. The literal is split after \x1D because the digits that follow would otherwise be taken
    // as part of the escape.
    QCOMPARE(m.left(86), QByteArray("03152420090507000\x1D"
                                    "011803010107000000000000FA3C96A01E64960A01010101010004000000000000"
                                    "8F"));
    QCOMPARE(m.right(3), QByteArray(3, '\0'));
    // The checksum covers the text before the three zero bytes, so they are cut off for the check.
    QVERIFY(Checa_Checksum_Mensagem(m.left(86)));
    // 89 / 7 is 12.7, so a thirteenth report carries the remainder.
    QCOMPARE(RelatoriosMensagem(m).size(), 13);
}

void TstMicrolife3ac1pcProtocolo::numeroSerie()
{
    // Each hexadecimal pair becomes a decimal number and the numbers are joined: 0A 14 1E 28 gives
    // 10, 20, 30, 40. value_or turns a missing result into "?", so a failure is reported as a
    // mismatch.
    QCOMPARE(NumeroSerie("0A141E28" + Calcula_Checksum("0A141E28")).value_or("?"), QByteArray("10203040"));
    // The last two characters are the checksum; a pair before it that is
    // not hexadecimal gives nothing.
    QCOMPARE(NumeroSerie("0AXX").value_or("?"), QByteArray("10"));
    // Here XX is no longer in the checksum position but among the data, and the result is empty
    // instead of a serial number cut short at "10".
    QVERIFY(!NumeroSerie("0AXX14"));
}

QTEST_GUILESS_MAIN(TstMicrolife3ac1pcProtocolo)
#include "tst_microlife3ac1pcprotocolo.moc"
