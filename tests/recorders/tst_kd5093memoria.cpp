// The KD5093 formats: the programming block byte for byte, the readings,
// the waves inside the area read, the id texts inside their fields, the
// sums, and the images the other tests load.
#include "kd5093falso.h"
#include "kd5093imagem.h"
#include "recorders/kd5093memoria.h"

#include <QtTest>
#include <array>

using namespace kd5093;

namespace {
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto).replace(' ', "")); }

KD5093_DADOS_EXAME Exemplo()
{
    KD5093_DADOS_EXAME d;
    d.IDPaciente = 171;
    d.IDExame = 58;
    // The 999 ms are there to be dropped: the block has no place for them, and rounding up would
    // give second 31 instead of 30.
    d.Inicio = datahora::CodificaData(2024, 3, 15) + datahora::CodificaHora(13, 45, 30, 999);
    d.InicioPeriodo1 = datahora::CodificaHora(7, 0);
    d.IntervaloPeriodo1 = 15;
    // Carries a date as well as the time, and only 23:00:00 may reach the block, as 17 00 00.
    d.InicioPeriodo2 = datahora::CodificaData(1899, 12, 30) + datahora::CodificaHora(23, 0);
    d.IntervaloPeriodo2 = 30;
    d.PressaoMaxima = 200 + 20 * 3;
    return d;
}

QByteArray Bloco(const std::array<uint8_t, kTamanhoProgramacao>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), kTamanhoProgramacao);
}

// A data block with one record at i (bytes as given) and N = n.
QByteArray DadosComRegistro(int n, int i, const QByteArray& registro)
{
    // n and i are independent: a record may be put beyond the count, to test that the count and
    // not the bytes decides.
    QByteArray d(kTamanhoDados, '\0');
    d[kQuantidadeMedidas] = char(n);
    d.replace(kInicioRegistros + i * kTamanhoRegistro, registro.size(), registro);
    return d;
}

// A view, not a copy: the byte array has to outlive the span and whatever is taken from it.
TDados Span(const QByteArray& b) { return TImagemKD5093::Span(b); }
} // namespace

class TstKD5093Memoria : public QObject {
    Q_OBJECT
private slots:
    void programacaoByteAByte();
    void programacaoMantemReservados();
    void medidas_data();
    void medidas();
    void ondasDentroDaAreaLida_data();
    void ondasDentroDaAreaLida();
    void identificadores_data();
    void identificadores();
    void textoDaMedida_data();
    void textoDaMedida();
    void respostas();
    void imagens();
};

void TstKD5093Memoria::programacaoByteAByte()
{
    std::array<uint8_t, kTamanhoProgramacao> bloco{};
    PreencheProgramacao(bloco, Exemplo());
    // The whole block is compared against zeros with the known fields laid over them, so a stray
    // byte written anywhere fails too.
    QByteArray esperado(kTamanhoProgramacao, '\0');
    esperado.replace(43, 4, QByteArray("171\0", 4));
    esperado.replace(80, 3, QByteArray("58\0", 3));
    // 2024, 3, 15, 13:45:30 (the milliseconds dropped), four zeros,
    // 07:00:00 every 15, 23:00:00 every 30, eight 0xFF, 260 mmHg, 73 AE.
    esperado.replace(98, 31, Hex("E807 03 0F 0D 2D 1E 00000000 070000 0F 170000 1E FFFFFFFFFFFFFFFF 0401 73 AE"));
    QCOMPARE(Bloco(bloco).toHex(' '), esperado.toHex(' '));
    QCOMPARE(Bloco(bloco).mid(125, 2), Hex("04 01"));
}

void TstKD5093Memoria::programacaoMantemReservados()
{
    std::array<uint8_t, kTamanhoProgramacao> bloco;
    // A filler that no written field produces here: a byte still 0xEE was left alone, and any
    // other value was written.
    bloco.fill(0xEE);
    KD5093_DADOS_EXAME d = Exemplo();
    // The largest int has 10 digits, so with its zero byte it takes 43 to 53, the longest text a
    // positive id can give.
    d.IDPaciente = 2147483647;
    PreencheProgramacao(bloco, d);
    const QByteArray b = Bloco(bloco);
    QCOMPARE(b.left(43), QByteArray(43, '\xEE'));
    QCOMPARE(b.mid(43, 11), QByteArray("2147483647\0", 11));
    QCOMPARE(b.mid(54, 26), QByteArray(26, '\xEE')); // rest of the field and the reserved bytes
    QCOMPARE(b.mid(83, 15), QByteArray(15, '\xEE'));
    // In a block that starts as zeros these four could simply have been skipped; over the filler
    // it shows that they are really written.
    QCOMPARE(b.mid(105, 4), QByteArray(4, '\0'));
    QCOMPARE(b.mid(117, 12), Hex("FFFFFFFFFFFFFFFF 0401 73 AE"));
    QCOMPARE(b.mid(129), QByteArray(127, '\xEE'));
}

void TstKD5093Memoria::medidas_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QByteArray>("registro");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QList<int>>("esperado"); // h, m, PAS, MAP, PAD, PP, FC, flags
    // The last of the first eight bytes is the base added to the three pressures: 0x46 = 70, so 55
    // + 70 = 125, 23 + 70 = 93 and 10 + 70 = 80. PP is 125 - 80 = 45. Then come three indices, low
    // byte first: 5802 is 0x0258 = 600.
    const QByteArray base70 = Hex("17 32 37 17 0A 48 10 46 5802 BC02 2003 0000");
    QTest::newRow("base 70") << 1 << 0 << base70 << true << QList<int>{23, 50, 125, 93, 80, 45, 72, 0x10};
    // A corrupt record with the diastolic above the systolic.
    QTest::newRow("PAD acima da PAS") << 3 << 2 << Hex("01 00 0A 20 30 50 00 50") << true
                                      << QList<int>{1, 0, 90, 112, 128, -38, 80, 0};
    // 255 + 255 = 510; a sum kept in one byte would give 254.
    QTest::newRow("somas de 16 bits") << 1 << 0 << Hex("00 00 FF FF FF 00 00 FF") << true
                                      << QList<int>{0, 0, 510, 510, 510, 0, 0, 0};
    QTest::newRow("N = 0") << 0 << 0 << base70 << false << QList<int>{};
    QTest::newRow("índice = N") << 1 << 1 << base70 << false << QList<int>{};
    QTest::newRow("índice negativo") << 1 << -1 << base70 << false << QList<int>{};
}

void TstKD5093Memoria::medidas()
{
    QFETCH(int, n);
    QFETCH(int, indice);
    QFETCH(QByteArray, registro);
    QFETCH(bool, existe);
    QFETCH(QList<int>, esperado);
    // A negative index cannot be a place in the block, so the record goes to 0. It is then really
    // there, and the refusal must come from the index.
    const QByteArray d = DadosComRegistro(n, qMax(0, indice), registro);
    KD5093_MEDIDA m;
    QCOMPARE(PegaMedida(Span(d), {}, indice, m), existe);
    std::span<const uint8_t> r;
    // PegaRegistro has to accept and refuse the same indices as PegaMedida; after a refusal its
    // span stays empty.
    QCOMPARE(PegaRegistro(Span(d), indice, r), existe);
    if (!existe) {
        QVERIFY(r.empty());
        return;
    }
    QCOMPARE((QList<int>{m.Horas, m.Minutos, m.PAS, m.MAP, m.PAD, m.PP, m.FC, m.Flags}), esperado);
    // Same address, not just equal bytes: the measurement points into the data block, so the block
    // must live as long as the measurement.
    QCOMPARE(m.Registro.data(), reinterpret_cast<const uint8_t*>(d.constData()) + kInicioRegistros + indice * 16);
    QVERIFY(m.Onda.empty());
    const KD5093_BP_DATA bp = KD5093_BP_DATA::De(r);
    // Only this row gives the bytes of the three indices; the other records end after the base.
    if (QByteArray(QTest::currentDataTag()) == "base 70")
        QCOMPARE((QList<int>{bp.Base, bp.IndicePAS, bp.IndicePAM, bp.IndicePAD}), (QList<int>{70, 600, 700, 800}));
}

// One block holds two whole waves but not a third. Two limits apply at once, the number of waves
// stored and the size of the area read, and a row for each breaks that one alone.
void TstKD5093Memoria::ondasDentroDaAreaLida_data()
{
    QTest::addColumn<int>("guardadas");
    QTest::addColumn<int>("blocosLidos");
    QTest::addColumn<int>("indice");
    QTest::addColumn<bool>("temOnda");
    QTest::newRow("a segunda de um bloco") << 3 << 1 << 1 << true;
    QTest::newRow("a terceira passa do bloco") << 3 << 1 << 2 << false;
    QTest::newRow("a terceira em dois blocos") << 3 << 2 << 2 << true;
    QTest::newRow("além das guardadas") << 2 << 2 << 2 << false;
    QTest::newRow("nada lido") << 1 << 0 << 0 << false;
    QTest::newRow("índice negativo") << 3 << 1 << -1 << false;
}

void TstKD5093Memoria::ondasDentroDaAreaLida()
{
    QFETCH(int, guardadas);
    QFETCH(int, blocosLidos);
    QFETCH(int, indice);
    QFETCH(bool, temOnda);
    // Five measurements with at most three waves: a measurement without a wave is normal and must
    // still be returned.
    QByteArray d = DadosComRegistro(5, 0, Hex("00"));
    d[kOndasArmazenadas] = char(guardadas);
    QByteArray ondas(blocosLidos * kTamanhoBloco, '\0');
    for (int i = 0; i < ondas.size(); ++i)
        ondas[i] = char(i / kTamanhoOnda + 1); // each wave's bytes carry its number
    std::span<const uint8_t> onda;
    QCOMPARE(PegaOnda(Span(d), Span(ondas), indice, onda), temOnda);
    KD5093_MEDIDA m;
    // Succeeds even where there is no wave, which then only leaves Onda empty. For the negative
    // index m is left as constructed, so the next check holds as well.
    if (indice >= 0)
        QVERIFY(PegaMedida(Span(d), Span(ondas), indice, m));
    QCOMPARE(m.Onda.empty(), !temOnda);
    if (temOnda) {
        QCOMPARE(int(onda.size()), kTamanhoOnda);
        QCOMPARE(int(onda.front()), indice + 1);
        // First and last byte both carry the wave's number, so a slice that starts early or runs
        // into its neighbour is caught.
        QCOMPARE(int(onda.back()), indice + 1);
        QCOMPARE(m.Onda.data(), onda.data());
    }
}

void TstKD5093Memoria::identificadores_data()
{
    QTest::addColumn<QByteArray>("campo"); // from offset 43 of the programming block
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("valor");
    // What follows the zero byte belongs to no id: the 999 must not turn 171 into 171999.
    QTest::newRow("com zero") << QByteArray("171\0" "999", 7) << "171" << 171;
    QTest::newRow("com brancos") << QByteArray(" 58 \0", 5) << "58" << 58;
    // A field without its zero byte ends at the field: the reserved bytes
    // after it ("99") are not read.
    QTest::newRow("campo cheio") << QByteArray("000000000000000000042" "99", 23) << "000000000000000000042" << 42;
    // The text is returned as it stands, while the number is 0 and not the 12 it begins with.
    QTest::newRow("não é número") << QByteArray("12a\0", 4) << "12a" << 0;
    QTest::newRow("vazio") << QByteArray() << "" << 0;
}

void TstKD5093Memoria::identificadores()
{
    QFETCH(QByteArray, campo);
    QFETCH(QString, texto);
    QFETCH(int, valor);
    QByteArray d(kTamanhoDados, '\0');
    // The data block contains a copy of the programming block, so the ids lie at that block's
    // start plus their own offsets. The same bytes go into both fields, 37 apart, which leaves
    // room for the longest row of 23.
    d.replace(kInicioProgramacao + kIdPaciente, campo.size(), campo);
    d.replace(kInicioProgramacao + kIdExame, campo.size(), campo);
    QCOMPARE(PegaTextoIDPaciente(Span(d)), texto);
    QCOMPARE(PegaIDPaciente(Span(d)), valor);
    // The exam's field is 18 bytes: a full 21-digit text is cut at 98.
    if (campo.size() < 18) {
        QCOMPARE(PegaTextoIDExame(Span(d)), texto);
        QCOMPARE(PegaIDExame(Span(d)), valor);
    } else {
        QCOMPARE(PegaTextoIDExame(Span(d)), texto.left(18));
    }
    // A block shorter than 32 KB holds no ids.
    QCOMPARE(PegaIDPaciente(Span(d.left(600))), 0);
}

// Bit 0x10 marks a manual measurement, 0x01 a cancelled one and 0x02 a failed one. The texts are
// joined in that order, so 0x13 gives all three, including the dash before and the blank after the
// failure text. Only 0x01 and 0x02 make a measurement invalid.
void TstKD5093Memoria::textoDaMedida_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valida");
    QTest::newRow("automática") << 0x00 << "" << true;
    QTest::newRow("manual") << 0x10 << "Medida manual" << true;
    QTest::newRow("manual cancelada") << 0x11 << "Medida manual-Cancelada" << false;
    QTest::newRow("falha") << 0x02 << "-Falha na medida " << false;
    QTest::newRow("manual cancelada e falha") << 0x13 << "Medida manual-Cancelada-Falha na medida " << false;
    QTest::newRow("outro bit baixo") << 0x04 << "" << true;
}

void TstKD5093Memoria::textoDaMedida()
{
    QFETCH(int, flags);
    QFETCH(QString, texto);
    QFETCH(bool, valida);
    QCOMPARE(TextoDaMedida(uint8_t(flags)), texto);
    QCOMPARE(MedidaValida(uint8_t(flags)), valida);
}

void TstKD5093Memoria::respostas()
{
    const QByteArray id = TKD5093Falso::Identificacao();
    const auto bytes = [](const QByteArray& b) { return Span(b); };
    QVERIFY(Checa_Checksum(bytes(id)));
    QByteArray errada = id;
    // Changes the low byte of the stored sum, since the last two bytes of the reply hold it, low
    // byte first.
    errada[48] = char(errada[48] + 1);
    QVERIFY(!Checa_Checksum(bytes(errada)));
    // A single byte cannot hold the two bytes of a sum, so it is refused, even though its value is
    // 0.
    QVERIFY(!Checa_Checksum(bytes(QByteArray(1, '\0'))));
    // The sum is taken in 16 bits: 300 bytes of 0xFF sum to 0x2AD4 (mod 0x10000).
    QByteArray longo(300, '\xFF');
    // 300 * 255 = 76500, less 65536 is 10964 = 0x2AD4, stored as D4 2A.
    longo.append("\xD4\x2A", 2);
    QVERIFY(Checa_Checksum(bytes(longo)));
    // This sum keeps 8 bits only: 255 + 2 + 16 = 273 = 0x111, which leaves 0x11.
    QCOMPARE(int(Calcula_Checksum(bytes(Hex("FF 02 10")))), 0x11);
    QCOMPARE(NumeroSerie(bytes(id)), QStringLiteral("KD5093000123"));
    QCOMPARE(VersaoFirmware(bytes(id)), QStringLiteral("V2.05"));
    // One byte short of a full reply: the result is an empty text, not a serial number read from
    // part of it.
    QCOMPARE(NumeroSerie(bytes(id.left(49))), QString());
    const auto fw = FirmwareEsperado();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(fw.data()), int(fw.size())),
             QByteArray("DEVED-A1-512K-00-0000-180S\x00\x05\xBD", 29));
}

void TstKD5093Memoria::imagens()
{
    const TImagemKD5093 img = TImagemKD5093::LeDados(QStringLiteral("kd5093_leitura.txt")).ComIdentificacao(171, 58);
    QCOMPARE(img.dados.size(), kTamanhoDados);
    // The wave area must be just as long as the count in the data block says, or tests that serve
    // this image would run short or leave bytes over.
    QCOMPARE(img.ondas.size(), BlocosOnda(img.Dados()) * kTamanhoBloco);
    QCOMPARE(PegaIDPaciente(img.Dados()), 171);
    QCOMPARE(PegaIDExame(img.Dados()), 58);
    const TInicioExame inicio = PegaInicio(img.Dados());
    QVERIFY(inicio.Valido());
    QCOMPARE(datahora::FormataDataHora(inicio.DataHora()), QStringLiteral("15/03/2024 10:00"));
    KD5093_WAVE_DATA onda;
    QVERIFY(PegaOnda(img.Dados(), img.Ondas(), 0, onda.Bytes));
    QCOMPARE(int(onda.Pressao(0)), 1229); // 180 mmHg
    QCOMPARE(int(onda.Pressao(1024)), 0);
    // A sample before the start gives 0 and does not read outside the wave.
    QCOMPARE(int(onda.Pulso(-1)), 0);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TImagemKD5093::LeDados(QStringLiteral("nao_existe.txt")));
    const TInicioExame invalido =
        PegaInicio(TImagemKD5093::LeDados(QStringLiteral("kd5093_data_invalida.txt")).Dados());
    // The image itself loads without an exception; the bad date shows only in Valido, which is to
    // be asked before DataHora.
    QVERIFY(!invalido.Valido());
}

QTEST_GUILESS_MAIN(TstKD5093Memoria)
#include "tst_kd5093memoria.moc"
