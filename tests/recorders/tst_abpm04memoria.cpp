// Frames, sums, blocks, schedule pages and the decoding of recorder memory
// images of the RIVO-04/05 link: byte-exact tables, no port.
#include "imagemgravador.h"
#include "recorders/abpm04memoria.h"
#include "recorders/abpm04protocolo.h"

#include <QtTest>

using namespace abpm04;

namespace {
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto).replace(' ', "")); }
// Copies the 16 bytes, so a page returned by value can be passed straight in.
QByteArray Bytes(const TPagina& p) { return QByteArray(reinterpret_cast<const char*>(p.data()), 16); }
TDateTime Em(int ano, int mes, int dia, int hora, int minuto, int segundo = 0)
{
    return datahora::CodificaData(ano, mes, dia) + datahora::CodificaHora(hora, minuto, segundo);
}
// The moment goes in twice, as a TDateTime and as day, hour and minute, and both come from the
// same arguments so that they agree.
TMedidaAgendada Agendada(int ano, int mes, int dia, int hora, int minuto)
{
    return {Em(ano, mes, dia, hora, minuto), dia, hora, minuto};
}
// The pages of an image's measurement area, as a read stores them.
std::vector<TPagina> AreaMedidas(const TImagemGravador& img)
{
    // Byte 1 of the configuration page is the first measurement page. The end of the range is
    // exclusive, so page kUltimaPaginaLida itself is left out.
    const int primeira = img.paginas[0][1];
    return std::vector<TPagina>(img.paginas.begin() + primeira, img.paginas.begin() + kUltimaPaginaLida);
}
// Takes from the image what the decoding needs: the year from the identification on page 1, and
// the first page and the limit of the automatic readings from bytes 1 and 3 of page 0. The running
// year is fixed at 2030, so the results don't depend on the day of the run.
TDecodificacao Decodifica(const QString& nome, int anoAtual = 2030)
{
    const TImagemGravador img = TImagemGravador::LeDados(nome);
    const std::vector<TPagina> area = AreaMedidas(img);
    const int ano = LeBlocoIdentificacao(img.paginas[1]).ano.toInt();
    return DecodificaPaginas(area, ano, img.paginas[0][1], img.paginas[0][3], anoAtual);
}
// Puts all fields of a record on one line, so one comparison covers them. Empty brackets mean an
// empty note.
QString Texto(const TRegistroLido& r)
{
    return QStringLiteral("%1 %2/%3 pp %4 fc %5 pam %6 %7 [%8]")
        .arg(datahora::FormataDataHora(r.dataHora))
        .arg(r.pas)
        .arg(r.pad)
        .arg(r.pp)
        .arg(r.pulso)
        .arg(r.pam)
        .arg(r.tipo, r.nota);
}
} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row. The other slots work on a memory image or on values of their own.
class TstAbpm04Memoria : public QObject {
    Q_OBJECT
private slots:
    void quadros_data();
    void quadros();
    void somas_data();
    void somas();
    void hexadecimal_data();
    void hexadecimal();
    void palavraDataHoraEMarcador();
    void agendaComViradaDeMes();
    void agendaVaziaELimites();
    void identificacao_data();
    void identificacao();
    void identificacaoGrandeDemais();
    void configuracao_data();
    void configuracao();
    void serieEDadosSistema();
    void viradaDeAno();
    void codigosDeErroEEvento();
    void medidasManuais();
    void pressoes();
    void datasInvalidas();
};

// The expected bytes are written out rather than computed, so a change in the layout or in the sum
// of a frame shows up as a difference.
void TstAbpm04Memoria::quadros_data()
{
    QTest::addColumn<QByteArray>("quadro");
    QTest::addColumn<QByteArray>("esperado");
    QTest::newRow("despertar") << QuadroDespertar()
                               << Hex("5555555555555555555555555555555555555555555555555555 413F3F");
    QTest::newRow("dados do sistema") << QuadroLeitura(ComandoDadosSistema) << Hex("52590000");
    // This read, like those of the configuration and the identification, ends in an extra 00 and
    // has five bytes; the system data and page reads have four.
    QTest::newRow("número de série") << QuadroLeitura(ComandoNumeroSerie) << Hex("5259000100");
    QTest::newRow("configuração") << QuadroLeitura(ComandoConfiguracao) << Hex("5244000000");
    QTest::newRow("identificação") << QuadroLeitura(ComandoIdentificacao) << Hex("5244000100");
    QTest::newRow("página 4") << QuadroLeitura(ComandoPagina, 4) << Hex("52440004");
    // The last byte is the page in binary, 243 being F3.
    QTest::newRow("página 243") << QuadroLeitura(ComandoPagina, 243) << Hex("524400F3");
    // Month, day, hour, minute and second go in BCD, so 45 minutes are the byte 45. The last byte
    // is the low byte of the sum of all before it: they add up to 150 hex, which leaves 50.
    QTest::newRow("relógio em 15/03/2024 13:45:30")
        << QuadroDataHora(FormataAnoParaMonitor(Em(2024, 3, 15, 13, 45, 30)))
        << Hex("575900000000000000000000000000031513453050");
    // 171 is AB and 58 is 3A, each padded to six hex digits and closed by X or W; the year follows
    // as the BCD bytes 20 24.
    QTest::newRow("identificação 171/58 em 2024")
        << QuadroEscrita(1, Bytes(BlocoIdentificacao(171, 58, Em(2024, 3, 15, 13, 45))))
        << Hex("575200013030303041425830303030334157202414");
    // Byte 3 is 4 pages plus the first schedule page, 4, giving 08. Byte 7 is the pressure less
    // 50: 260 - 50 = 210, or D2.
    QTest::newRow("configuração: 3 horários, mostra, Grande, 260 mmHg")
        << QuadroEscrita(0, Bytes(BlocoConfiguracao(TPagina{}, PaginasDaAgenda(3), true, 260, 2)))
        << Hex("5752000000040008010002D200000000000000008A");
    // Two times in January and one in February, so the schedule needs two month markers.
    const TMedidaAgendada agenda[] = {Agendada(2024, 1, 31, 23, 30), Agendada(2024, 1, 31, 23, 45),
                                      Agendada(2024, 2, 1, 0, 0)};
    const std::vector<TPagina> paginas = GeraPaginasAgenda(agenda, 3);
    QTest::newRow("agenda, página 4") << QuadroEscrita(4, Bytes(paginas[0]))
                                      << Hex("57520004000000000100FDDE000000FDED00000073");
    QTest::newRow("agenda, página 5") << QuadroEscrita(5, Bytes(paginas[1]))
                                      << Hex("5752000500000000020008000000000000000000B8");
    // The schedule takes pages 4 to 247, which are 244 pages; 247 is F7.
    QTest::newRow("último dos 244, página 247") << QuadroEscrita(247, Bytes(TPagina{}))
                                                << Hex("575200F700000000000000000000000000000000A0");
}

void TstAbpm04Memoria::quadros()
{
    QFETCH(QByteArray, quadro);
    QFETCH(QByteArray, esperado);
    QCOMPARE(quadro.toHex(' ').toUpper(), esperado.toHex(' ').toUpper());
}

// The sum of a reply also covers the command that asked for it: 52 + 44 + 00 + 04 is 9A, so a page
// of zeros must end in 9A.
void TstAbpm04Memoria::somas_data()
{
    QTest::addColumn<QByteArray>("prefixo");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<bool>("aceita");
    const QByteArray zeros(16, '\0');
    QTest::newRow("página 4 zerada com 9A") << Hex("52440004") << zeros + char(0x9A) << true;
    QTest::newRow("página 4 zerada com 9B") << Hex("52440004") << zeros + char(0x9B) << false;
    QTest::newRow("página 4 zerada com 99") << Hex("52440004") << zeros + char(0x99) << false;
    // Page 5 would need 9B. The number in the command thus keeps a reply to page 4 from being
    // taken for page 5.
    QTest::newRow("página 5 zerada com 9A") << Hex("52440005") << zeros + char(0x9A) << false;
    QByteArray serie = Hex("000000000000000000000000123456");
    // The sum adds up byte by byte, so the sums of command and data can be taken apart and joined;
    // the cast keeps the low byte. Fifteen data bytes and the sum make the 16.
    serie.append(char(Calcula_Checksum(Hex("52590001")) + Calcula_Checksum(serie)));
    QTest::newRow("série de 16 bytes") << Hex("52590001") << serie << true;
    // An empty reply must be refused before its last byte is looked for.
    QTest::newRow("vazia") << Hex("52590001") << QByteArray() << false;
}

void TstAbpm04Memoria::somas()
{
    QFETCH(QByteArray, prefixo);
    QFETCH(QByteArray, resposta);
    QFETCH(bool, aceita);
    QCOMPARE(Checa_Checksum(prefixo, resposta), aceita);
}

void TstAbpm04Memoria::hexadecimal_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("valor"); // -1: refused
    QTest::newRow("0000AB") << "0000AB" << 171;
    QTest::newRow("minúsculas") << "00003a" << 58;
    // The largest value six hex digits can hold, and so the largest id.
    QTest::newRow("FFFFFF") << "FFFFFF" << 16777215;
    QTest::newRow("vazio") << "" << -1;
    QTest::newRow("letra G") << "00G0" << -1;
    // A string of one null character, which is not the same as the empty one above.
    QTest::newRow("byte zero") << QString(QChar(0)) << -1;
    QTest::newRow("grande demais") << "FFFFFFFFFFFF" << -1;
}

void TstAbpm04Memoria::hexadecimal()
{
    QFETCH(QString, texto);
    QFETCH(int, valor);
    // A text too large for an int raises the same invalid_argument as a bad digit.
    if (valor < 0)
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, HexToInt(texto));
    else
        QCOMPARE(HexToInt(texto), valor);
}

void TstAbpm04Memoria::palavraDataHoraEMarcador()
{
    uint8_t alto = 0, baixo = 0;
    // Day, hour and minute share one word as day * 2048 + hour * 64 + minute: 63488 + 1472 + 59 is
    // 65019, or FDFB.
    ConverteDateTimeParaDateTimeMonitor(31, 23, 59, alto, baixo);
    QCOMPARE(int(alto), 0xFD);
    QCOMPARE(int(baixo), 0xFB);
    int dia, hora, minuto;
    ConverteDateTimeMonitorParaDateTime(alto, baixo, dia, hora, minuto);
    QCOMPARE(QList<int>({dia, hora, minuto}), QList<int>({31, 23, 59}));
    // The low four bits hold the month and the next two the year modulo 4. 2024 leaves 0, so
    // December is 0C; 2025 leaves 1, so January is 11.
    QCOMPARE(ConverteAnoMesMedida(2024, 12), 0x0C);
    QCOMPARE(ConverteAnoMesMedida(2025, 1), 0x11);
    int topo, anoMod4, mes;
    // 3B is 00 11 1011 in bits: 0, then 3, then 11.
    ConverteAnoMesMonitor(0x3B, topo, anoMod4, mes);
    QCOMPARE(QList<int>({topo, anoMod4, mes}), QList<int>({0, 3, 11}));
    int pas, pad, fc;
    // The recorder gives the diastolic and the pulse pressure; the systolic is their sum, 120 +
    // 140.
    FormataDadosPressoricos(120, 140, 90, pas, pad, fc);
    QCOMPARE(pas, 260); // whole, not 260 - 256
}

void TstAbpm04Memoria::agendaComViradaDeMes()
{
    const TMedidaAgendada agenda[] = {Agendada(2024, 1, 31, 23, 30), Agendada(2024, 1, 31, 23, 45),
                                      Agendada(2024, 2, 1, 0, 0)};
    const std::vector<TPagina> paginas = GeraPaginasAgenda(agenda, 3);
    QCOMPARE(int(paginas.size()), kPaginasAgenda);
    // A page is one byte 00 and three slots of five bytes. The marker sits in the fourth byte of
    // its slot, 01 for January 2024; an entry fills the first two, 23:30 on the 31st being FDDE.
    QCOMPARE(Bytes(paginas[0]), Hex("00 0000000100 FDDE000000 FDED000000"));
    // The February marker stands between the last January entry and the first of February.
    QCOMPARE(Bytes(paginas[1]), Hex("00 0000000200 0800000000 0000000000"));
    // The full set of pages comes back whatever the number of entries, those without one being
    // zero.
    for (size_t i = 2; i < paginas.size(); ++i)
        QCOMPARE(Bytes(paginas[i]), QByteArray(16, '\0'));
    // More than the two pages filled above: the count used for the configuration is 4 for three
    // entries.
    QCOMPARE(PaginasDaAgenda(3), 4);
}

void TstAbpm04Memoria::agendaVaziaELimites()
{
    // One entry longer than the limit, so that the count passed beside the list decides and not
    // its size.
    std::vector<TMedidaAgendada> agenda(kMaximoAgenda + 1, Agendada(2024, 3, 15, 10, 0));
    // A count of 0 gives blank pages even though the list has entries.
    for (const TPagina& p : GeraPaginasAgenda(agenda, 0))
        QCOMPARE(Bytes(p), QByteArray(16, '\0'));
    // 612 entries fit; one more, a negative count or more than the list holds do not.
    QCOMPARE(int(GeraPaginasAgenda(agenda, kMaximoAgenda).size()), kPaginasAgenda);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, GeraPaginasAgenda(agenda, kMaximoAgenda + 1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, GeraPaginasAgenda(agenda, -1));
    // The span covers two entries and the count says three, which must raise and not read past the
    // span.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             GeraPaginasAgenda(std::span<const TMedidaAgendada>(agenda.data(), 2), 3));
}

void TstAbpm04Memoria::identificacao_data()
{
    QTest::addColumn<QByteArray>("bloco");
    QTest::addColumn<QString>("paciente");
    QTest::addColumn<QString>("exame");
    QTest::addColumn<QString>("ano");
    QTest::newRow("escrito") << Bytes(BlocoIdentificacao(171, 58, Em(2024, 1, 1, 0, 0))) << "171" << "58" << "2024";
    // Small letters are read like capitals, both in the digits and in the closing w.
    QTest::newRow("minúsculas e w") << QByteArray("0000abX00003aw\x20\x25", 16) << "171" << "58" << "2025";
    // The length is given because the block ends in a zero byte, where a plain literal would be
    // cut. The extra X is skipped, so "000X3A" is still 58.
    QTest::newRow("X a mais no exame") << QByteArray("0000ABX000X3AW\x20\x00", 16) << "171" << "58" << "2000";
    QTest::newRow("ano abaixo de 10") << QByteArray("000001X000002W\x20\x09", 16) << "1" << "2" << "2009";
    // Without the X neither id can be told apart and both become 0, but the year has its own bytes
    // and is still read.
    QTest::newRow("sem X") << QByteArray("0000AB00003AW \x20\x24", 16) << "0" << "0" << "2024";
    QTest::newRow("não hexadecimal") << QByteArray("0000GGX00003AW\x20\x24", 16) << "0" << "0" << "2024";
    // An erased page gives the year as "0000", which tells it from a block with a year but no
    // valid ids.
    QTest::newRow("zerado") << QByteArray(16, '\0') << "0" << "0" << "0000";
}

void TstAbpm04Memoria::identificacao()
{
    QFETCH(QByteArray, bloco);
    QFETCH(QString, paciente);
    QFETCH(QString, exame);
    QFETCH(QString, ano);
    TPagina p{};
    // The rows hold 16 bytes each, the size of a page.
    std::copy_n(reinterpret_cast<const uint8_t*>(bloco.constData()), 16, p.begin());
    const TIdentificacaoLida id = LeBlocoIdentificacao(p);
    QCOMPARE(id.paciente, paciente);
    QCOMPARE(id.exame, exame);
    QCOMPARE(id.ano, ano);
}

void TstAbpm04Memoria::identificacaoGrandeDemais()
{
    // left(14) leaves out the two year bytes and keeps the ids with their marks.
    QCOMPARE(Bytes(BlocoIdentificacao(16777215, 0, Em(2024, 1, 1, 0, 0))).left(14), QByteArray("FFFFFFX000000W"));
    // 16777216 is 1000000 in hex, a seventh digit that would push the X out of its place, so it
    // raises.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, BlocoIdentificacao(16777216, 1, Em(2024, 1, 1, 0, 0)));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, BlocoIdentificacao(1, 16777216, Em(2024, 1, 1, 0, 0)));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, BlocoIdentificacao(-1, 1, Em(2024, 1, 1, 0, 0)));
}

// Byte 7 is the pressure less 50, held between 0 and 255: 200 gives 150, and 400 would give 350
// and stops at 255.
void TstAbpm04Memoria::configuracao_data()
{
    QTest::addColumn<int>("pressao");
    QTest::addColumn<int>("byte7");
    QTest::newRow("200 mmHg") << 200 << 150;
    QTest::newRow("300 mmHg") << 300 << 250;
    // 20 - 50 is -30, which as a plain byte would wrap to 226, a very high pressure.
    QTest::newRow("abaixo de 50 não dá volta") << 20 << 0;
    QTest::newRow("acima de um byte") << 400 << 255;
}

void TstAbpm04Memoria::configuracao()
{
    QFETCH(int, pressao);
    QFETCH(int, byte7);
    TPagina lido{};
    // A different value in each byte, A0 to AF, shows a byte that was overwritten or moved.
    for (int i = 0; i < 16; ++i)
        lido[size_t(i)] = uint8_t(0xA0 + i);
    const TPagina b = BlocoConfiguracao(lido, 7, false, pressao, 3);
    QCOMPARE(int(b[7]), byte7);
    QCOMPARE(int(b[1]), 4);
    // The 7 pages passed in plus the first schedule page, 4.
    QCOMPARE(int(b[3]), 11);
    QCOMPARE(int(b[4]), 0);
    QCOMPARE(int(b[6]), 3);
    // The bytes nobody interprets go back as they were read.
    for (int i : {0, 2, 5, 8, 9, 10, 11, 12, 13, 14, 15})
        QCOMPARE(int(b[size_t(i)]), 0xA0 + i);
}

void TstAbpm04Memoria::serieEDadosSistema()
{
    // Twelve zero bytes come first; the serial number is the hex digits of the next three.
    const QByteArray serie = Hex("00000000000000000000000012345600");
    QCOMPARE(NumeroSerie(reinterpret_cast<const uint8_t*>(serie.constData())), QStringLiteral("123456"));
    // Values such as 15 and 30 tell the two readings apart: byte 15 is 15 as BCD but would be 21
    // as a plain number.
    const QByteArray sistema = Hex("24 03 07 01 15 30 00 02 03 10 11 12 13 14 15 16");
    const std::array<int, 16> d = DadosSistema(reinterpret_cast<const uint8_t*>(sistema.constData()));
    QCOMPARE(d[0], 24);
    QCOMPARE(d[2], 7);  // plain
    QCOMPARE(d[3], 1);  // plain
    QCOMPARE(d[4], 15); // BCD
    QCOMPARE(d[5], 30);
    QCOMPARE(d[7], 2); // plain
    QCOMPARE(d[8], 3); // plain
    QCOMPARE(d[15], 16);
}

// A marker carries the year modulo 4, so the year of the January readings has to be worked out
// from the one in the identification.
void TstAbpm04Memoria::viradaDeAno()
{
    const TDecodificacao d = Decodifica(QStringLiteral("virada_ano.txt"));
    QCOMPARE(d.dataInvalida, 0);
    QStringList textos;
    for (const TRegistroLido& r : d.registros)
        textos << Texto(r);
    // The mean pressure is the diastolic plus a third of the pulse pressure, rounded: 123/82 gives
    // 82 + 13.67, so 96, and 120/80 gives 93.
    QCOMPARE(textos, QStringList({
                         "31/12/2024 23:30 120/80 pp 40 fc 70 pam 93 M []",
                         "31/12/2024 23:45 130/85 pp 45 fc 72 pam 100 M []",
                         "01/01/2025 00:00 123/82 pp 41 fc 68 pam 96 M []",
                         "01/01/2025 00:15 117/78 pp 39 fc 66 pam 91 M []",
                     }));
}

void TstAbpm04Memoria::codigosDeErroEEvento()
{
    const TDecodificacao d = Decodifica(QStringLiteral("codigos.txt"));
    QStringList notas;
    for (const TRegistroLido& r : d.registros) {
        notas << r.tipo + QStringLiteral(" ") + r.nota;
        // An error or event has a time and a note but no values, so nothing of it can enter an
        // average as a reading.
        QCOMPARE(r.pas + r.pad + r.pp + r.pulso + r.pam, 0);
    }
    // A code outside the known ones still gives a record, with a general text, for errors (M) as
    // for events (E).
    QCOMPARE(notas, QStringList({
                        "M ERRO - Falha na leitura da medida",
                        "M ERRO - Bateria fraca",
                        "M ERRO - Limite máximo pressão excedido",
                        "M ERRO - Distúrbio temporário",
                        "M ERRO - Braçadeira não conectada",
                        "M ERRO - Braçadeira frouxa ou vazando",
                        "M ERRO - Erro de hardware",
                        "M ERRO - Desculpe, erro não conhecido.",
                        "E EVENTO - Alterado para modo Noturno",
                        "E EVENTO - Alterado para modo Diurno",
                        "E EVENTO - Botão OFF pressionado",
                        "E EVENTO - Botão ON pressionado",
                        "E EVENTO - Troca de Baterias",
                        "E EVENTO - Botão de evento pressionado",
                        "E EVENTO - Desconhecido",
                    }));
    // The last record's time shows that the codes before it did not throw the decoding out of
    // step.
    QCOMPARE(datahora::FormataDataHora(d.registros.back().dataHora), QStringLiteral("10/03/2024 17:30"));
}

void TstAbpm04Memoria::medidasManuais()
{
    // Configuration bytes 3 - 1 = 2: readings from the third page decoded on are manual.
    const TDecodificacao d = Decodifica(QStringLiteral("manuais.txt"));
    QCOMPARE(int(d.registros.size()), 7);
    // 'pagina' counts from 0 within the decoded area, not in the recorder's memory, so the third
    // page is 2.
    for (const TRegistroLido& r : d.registros)
        QCOMPARE(r.nota, r.pagina >= 2 ? kNotaMedidaManual : QString());
    // Makes sure the image does have a reading on the manual side of the limit, so the loop above
    // tests both notes.
    QCOMPARE(d.registros[5].pagina, 2);
}

void TstAbpm04Memoria::pressoes()
{
    const TDecodificacao d = Decodifica(QStringLiteral("pressoes.txt"));
    QCOMPARE(int(d.registros.size()), 2);
    QCOMPARE(Texto(d.registros[0]), QStringLiteral("20/06/2024 08:00 120/80 pp 40 fc 75 pam 93 M []"));
    // 120 + 140 is 260, and the mean is 120 + 46.67, rounded to 167.
    QCOMPARE(Texto(d.registros[1]), QStringLiteral("20/06/2024 08:30 260/120 pp 140 fc 95 pam 167 M []"));
}

void TstAbpm04Memoria::datasInvalidas()
{
    const TDecodificacao d = Decodifica(QStringLiteral("datas_invalidas.txt"));
    // Invalid dates are counted and left out of the records, and the decoding goes on to the valid
    // reading after them.
    QCOMPARE(d.dataInvalida, 5);
    QCOMPARE(int(d.registros.size()), 2);
    QCOMPARE(datahora::FormataDataHora(d.registros[0].dataHora), QStringLiteral("28/02/2024 23:45"));
    QCOMPARE(datahora::FormataDataHora(d.registros[1].dataHora), QStringLiteral("01/03/2024 10:00"));
    // A marker whose year fits neither side of the running year takes the computer's.
    TPagina p{};
    // Two years off, 2026 matches neither 2023 nor 2025 modulo 4, nor 2024 itself. The byte is 27:
    // 2 for the year and 7 for July.
    p[4] = uint8_t(ConverteAnoMesMedida(2026, 7)); // 2026 mod 4 = 2: two years from 2024
    // The day is in the top five bits, so day 1 at midnight is 0800.
    p[6] = 0x08;                                    // 01 00:00
    p[8] = 80;
    // Diastolic 80, pulse pressure 40 and rate 70, a plain reading of 120/80, so that the date is
    // the one thing in question.
    p[9] = 40;
    p[10] = 70;
    const TPagina paginas[] = {p};
    // The limit of 30 lies far past the first page, 4, which leaves this page among the automatic
    // readings. The last argument stands in for the computer's year.
    const TDecodificacao outroAno = DecodificaPaginas(paginas, 2024, 4, 30, 2031);
    QCOMPARE(datahora::FormataData(outroAno.registros.at(0).dataHora), QStringLiteral("01/07/2031"));
}

// The tests work on bytes and files alone, so no display is needed.
QTEST_GUILESS_MAIN(TstAbpm04Memoria)
#include "tst_abpm04memoria.moc"
