// Programming a recorder for an exam, the parts without windows: the
// reading schedule of the ABPM recorders and its checks, the interval at a
// time of day, the recorder choice, the summary per recorder kind, the
// 58317 periods and the KD5093 record. The summary reads the interval
// names from the test database.
#include "../store/ambienteentidades.h"
#include "exam/examemrpa.h"
#include "exameamostra.h"
#include "mensagensteste.h"
#include "store/intervalos.h"
#include "store/paciente.h"
#include "store/tipoexame.h"
#include "workflow/programacaogravador.h"

#include <QtTest>

namespace {
// 'dd/MM/yyyy hh:mm' → TDateTime.
TDateTime Em(const QString& texto)
{
    TDateTime v = 0;
    datahora::LeDataHora(texto, v);
    return v;
}

// "Nome|07:00|22:59|15" or "...|15|bip".
void PoePeriodos(TExameMRPA& e, const QStringList& periodos)
{
    for (const QString& p : periodos) {
        // Parts in order: name, first time, last time, interval in minutes and an optional bip
        // mark. The first four must be present, because they are read by plain indexing.
        const QStringList c = p.split(u'|');
        // Created with the exam as its argument and handed to the exam's period list; nothing in
        // this helper deletes it.
        auto* m = new TMediaMedidas(&e);
        // value(4) gives an empty string when there is no fifth part, so a period without the mark
        // gets no bip. The interval is passed on unchecked, which lets the tests use 0, -1 or 256.
        m->Inicializa(c[0], c[1], c[2], TLimites{}, c[3].toInt(), 0, c.value(4) == QLatin1String("bip"));
        e.PegaPeriodos().Adiciona(m);
    }
}

// The two periods cover the whole day, last minute included: 22:59 still belongs to Vigília and
// 23:00 to Sono. Sono runs past midnight, so its end is earlier than its start.
const QStringList kVigiliaSono{QStringLiteral("Vigília|07:00|22:59|15"), QStringLiteral("Sono|23:00|06:59|30")};
// Leaves two gaps, 12:01 to 13:59 and 20:01 to 06:59, the second one crossing midnight.
const QStringList kComLacuna{QStringLiteral("Manhã|07:00|12:00|30"), QStringLiteral("Tarde|14:00|20:00|60")};

// An ambulatory exam whose first reading is 'primeira' and which lasts
// 'minutos' from its start (the start is 15 minutes before the reading).
amostra::TExameAmostra Exame(const QStringList& periodos, const QString& primeira, int minutos)
{
    // Date-times count in days, so a minute is 1/1440. A first reading at 07:00 puts the start at
    // 06:45, and one at 00:05 puts it at 23:50 on the day before.
    const TDateTime inicio = Em(primeira) - 15.0 / 1440;
    // The duration counts from the start and not from the first reading: 24 hours with a first
    // reading at 07:00 end at 06:45 the next day.
    amostra::TExameAmostra a = amostra::Exame(ExameMAPA, inicio, inicio + minutos / 1440.0);
    // The last five characters are the time, "07:00" out of "15/03/2024 07:00".
    a->AjustaHoraInicialMonitorizacao(primeira.right(5));
    PoePeriodos(*a, periodos);
    return a;
}

QString Texto(const TMedidaAgendada& m) { return datahora::FormataDataHora(m.DataHora); }

// Sets the global dialog table for one test row and empties it on leaving. Each kind is written,
// listed or not, so a registration made earlier cannot influence the result.
class TRegistroDialogos {
public:
    explicit TRegistroDialogos(const QList<int>& tipos)
    {
        for (int t = 0; t < kQuantidadeTiposGravador; ++t)
            RegistraDialogoGravador(t, tipos.contains(t) ? TDialogoGravador([](const TOperacaoGravador&) { return false; })
                                                         : TDialogoGravador());
    }
    // Being a destructor, it also runs when a failed QCOMPARE returns early, so the next row
    // starts from an empty table.
    ~TRegistroDialogos()
    {
        for (int t = 0; t < kQuantidadeTiposGravador; ++t)
            RegistraDialogoGravador(t, {});
        // The chooser installed by a test refers to that test's local variables, so it must not
        // remain registered after they are gone.
        AjustaSelecaoGravador({});
    }
};
} // namespace

using TModelos = std::array<bool, 4>;
// Lets the array travel through QVariant, which addColumn and QFETCH rely on. The alias is needed
// because the comma in std::array<bool, 4> would split the macro's argument.
Q_DECLARE_METATYPE(TModelos)

class TstProgramacaoGravador : public QObject {
    Q_OBJECT
private slots:
    void agenda_data();
    void agenda();
    void agendaNaoPassaDaLista();
    void intervaloNoHorario_data();
    void intervaloNoHorario();
    void escolhaDoGravador_data();
    void escolhaDoGravador();
    void resumoPorGravador_data();
    void resumoPorGravador();
    void periodos58317();
    void registroKD5093_data();
    void registroKD5093();
    void kd5093PrecisaDeDoisPeriodos_data();
    void kd5093PrecisaDeDoisPeriodos();
};

void TstProgramacaoGravador::agenda_data()
{
    QTest::addColumn<QStringList>("periodos");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<int>("minutos");
    // The expected return value. In the 24-hour row the exam ends at 06:45: 64 readings from 07:00
    // to 22:45 and 16 from 23:00 to 06:30 make 80, and the next one, at 07:00, would be too late.
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QStringList>("entradas"); // "índice=dd/MM/yyyy hh:mm"
    QTest::addColumn<QString>("recusa");       // message of the check, empty when it passes

    // Every 15 minutes awake, 22:45 steps into the sleep period, then every 30.
    QTest::newRow("24 horas") << kVigiliaSono << "15/03/2024 07:00" << 24 * 60 << 80
                              << QStringList{"0=15/03/2024 07:00", "1=15/03/2024 07:15", "63=15/03/2024 22:45",
                                             "64=15/03/2024 23:00", "65=15/03/2024 23:30", "66=16/03/2024 00:00",
                                             "67=16/03/2024 00:30", "79=16/03/2024 06:30"}
                              << QString();
    // A period's last minute still belongs to it: the reading at 01:00 is in Noite and steps 20
    // minutes to 01:20, which is in Dia and steps 60 to 02:20. The exam runs from 21:45 to 03:45,
    // so 03:20 is the eleventh and last reading.
    QTest::newRow("período na meia-noite")
        << QStringList{"Dia|01:01|22:59|60", "Noite|23:00|01:00|20"} << "15/03/2024 22:00" << 6 * 60 << 11
        << QStringList{"0=15/03/2024 22:00", "1=15/03/2024 23:00", "2=15/03/2024 23:20", "4=16/03/2024 00:00",
                       "7=16/03/2024 01:00", "8=16/03/2024 01:20", "9=16/03/2024 02:20", "10=16/03/2024 03:20"}
        << QString();
    // 12:30 and 21:00 lie in no period: on to 14:00, then to the next day's 07:00.
    QTest::newRow("lacuna") << kComLacuna << "15/03/2024 11:00" << 24 * 60 << 20
                            << QStringList{"2=15/03/2024 12:00", "3=15/03/2024 12:30", "4=15/03/2024 14:00",
                                           "10=15/03/2024 20:00", "11=15/03/2024 21:00", "12=16/03/2024 07:00",
                                           "19=16/03/2024 10:30"}
                            << QString();
    // The start is 23:50 of the day before; the readings keep their own day.
    QTest::newRow("primeira às 00:05") << kVigiliaSono << "15/03/2024 00:05" << 24 * 60 << 80
                                       << QStringList{"0=15/03/2024 00:05", "13=15/03/2024 06:35",
                                                      "14=15/03/2024 07:05", "77=15/03/2024 22:50",
                                                      "78=15/03/2024 23:05", "79=15/03/2024 23:35"}
                                       << QString();
    // One period over the whole day makes the count plain arithmetic, which the two rows at the
    // limit need.
    const QStringList cincoMinutos{QStringLiteral("Todo|00:00|23:59|5")};
    // The first reading comes 15 minutes after the start and 611 steps of 5 minutes follow, so the
    // 612th falls exactly on the end of the exam. A reading at that very moment counts.
    QTest::newRow("612 medidas") << cincoMinutos << "15/03/2024 07:00" << 15 + 611 * 5 << 612
                                 << QStringList{"611=17/03/2024 09:55"} << QString();
    // One step longer gives 613, and the check refuses it. The schedule itself is still built, and
    // the extra reading can be looked up because the test's list has room beyond the limit.
    QTest::newRow("613 medidas") << cincoMinutos << "15/03/2024 07:00" << 15 + 612 * 5 << 613
                                 << QStringList{"612=17/03/2024 10:00"}
                                 << "O exame gera mais de 612 medidas; o gravador não pode ser programado.";
    // The loop still moves on (one minute at a time) and ends.
    QTest::newRow("intervalo -1") << QStringList{"Vigília|07:00|22:59|15", "Sono|23:00|06:59|-1"}
                                  << "15/03/2024 07:00" << 24 * 60 << 530 << QStringList{"64=15/03/2024 23:00",
                                                                                         "65=15/03/2024 23:01"}
                                  << "O período Sono não tem um intervalo de medidas válido.";
}

void TstProgramacaoGravador::agenda()
{
    QFETCH(QStringList, periodos);
    QFETCH(QString, primeira);
    QFETCH(int, minutos);
    QFETCH(int, quantidade);
    QFETCH(QStringList, entradas);
    QFETCH(QString, recusa);

    amostra::TExameAmostra a = Exame(periodos, primeira, minutos);
    std::vector<TMedidaAgendada> lista(kMaiorAgendaABPM + 10);
    // The return value is the number of readings; the entries go into the list. With the -1
    // interval there are 64 readings while awake, then one a minute from 23:00 to 06:45, which is
    // 466 more and 530 in all.
    QCOMPARE(MontaAgendaMedidasABPM(*a, lista), quantidade);
    for (const QString& e : entradas) {
        // An entry such as "63=15/03/2024 22:45" is cut at the equals sign: the position in the
        // list before it, the expected date and time after it.
        const int i = e.section(u'=', 0, 0).toInt();
        const TMedidaAgendada& m = lista[size_t(i)];
        QCOMPARE(Texto(m), e.section(u'=', 1));
        // Day, hour and minute are stored beside the date-time. They are compared with a separate
        // conversion, so a fraction just below a whole minute cannot leave the two forms
        // disagreeing.
        const QDateTime dt = datahora::ParaQDateTime(m.DataHora);
        QCOMPARE(m.Dia, dt.date().day());
        QCOMPARE(m.Hora, dt.time().hour());
        QCOMPARE(m.Minuto, dt.time().minute());
    }
    // Readings on whole minutes, strictly later each time, none past the end.
    for (int i = 1; i < std::min(quantidade, int(lista.size())); ++i)
        QVERIFY2(lista[size_t(i)].DataHora > lista[size_t(i - 1)].DataHora, qPrintable(Texto(lista[size_t(i)])));
    // Sums of day fractions are not exact, and in the 612 row the last reading equals the end. The
    // allowance of 1e-9 day is about 0.09 milliseconds, far below the one-minute step. The index
    // is held to the limit, so the 613 row checks its 612th entry.
    QVERIFY(lista[size_t(std::min(quantidade, kMaiorAgendaABPM) - 1)].DataHora <= a->PegaDataFinalExame() + 1e-9);

    // Created before the check is called, so that it is in place to collect the message.
    TMensagensTeste mensagens;
    // The check takes the exam and not the list just built. It must pass in silence, or fail with
    // exactly one message that names the reason.
    QCOMPARE(ConfereAgendaABPM(*a), recusa.isEmpty());
    QCOMPARE(mensagens.Textos(), recusa.isEmpty() ? QStringList() : QStringList{"Atenção: " + recusa});
}

void TstProgramacaoGravador::agendaNaoPassaDaLista()
{
    // By duration 701 readings would fit, far more than the limit, so the count below shows that
    // building stops early.
    amostra::TExameAmostra a = Exame({QStringLiteral("Todo|00:00|23:59|5")}, QStringLiteral("15/03/2024 07:00"),
                                     15 + 700 * 5);
    // One entry more than the schedule may fill. The last one stays outside the span and serves as
    // a marker for a write past its end.
    std::vector<TMedidaAgendada> lista(kMaiorAgendaABPM + 1);
    const TMedidaAgendada sentinela = lista.back();
    // Counted one past the bound, written no further than the room given.
    QCOMPARE(MontaAgendaMedidasABPM(*a, std::span(lista).first(kMaiorAgendaABPM)), kMaiorAgendaABPM + 1);
    // The marker still has its initial value, so nothing was written behind the span even though
    // the count went one higher.
    QCOMPARE(lista.back().DataHora, sentinela.DataHora);
    QCOMPARE(Texto(lista[kMaiorAgendaABPM - 1]), QStringLiteral("17/03/2024 09:55"));

    // An exam with the whole-exam period only has no schedule.
    amostra::TExameAmostra semPeriodos = Exame({}, QStringLiteral("15/03/2024 07:00"), 24 * 60);
    // The full list is offered here, so the zero comes from the missing periods and not from a
    // lack of room.
    QCOMPARE(MontaAgendaMedidasABPM(*semPeriodos, lista), 0);
}

void TstProgramacaoGravador::intervaloNoHorario_data()
{
    QTest::addColumn<QStringList>("periodos");
    QTest::addColumn<QString>("hora");
    // Inside a period this is its interval; in a gap it is the number of minutes until the next
    // period begins, so adding it to the time lands on that start.
    QTest::addColumn<int>("minutos");
    QTest::newRow("vigília no início") << kVigiliaSono << "07:00" << 15;
    QTest::newRow("vigília no fim") << kVigiliaSono << "22:59" << 15;
    // Sono starts at 23:00 and ends at 06:59, so a time after the start or before the end is
    // inside it: 23:30 matches by the first test and 00:30 by the second.
    QTest::newRow("sono antes da meia-noite") << kVigiliaSono << "23:30" << 30;
    QTest::newRow("sono depois da meia-noite") << kVigiliaSono << "00:30" << 30;
    // From 12:30 to the start of Tarde at 14:00 is 90 minutes.
    QTest::newRow("lacuna: próximo início") << kComLacuna << "12:30" << 90;
    QTest::newRow("lacuna: um minuto antes") << kComLacuna << "13:59" << 1;
    // No period starts later that day, so the wait runs to Manhã on the next one: 21:00 to 07:00
    // is 600 minutes.
    QTest::newRow("lacuna: dia seguinte") << kComLacuna << "21:00" << 600;
    QTest::newRow("lacuna: antes do primeiro") << kComLacuna << "06:00" << 60;
    // Equal start and end mean the whole day. At 03:00 the answer is the interval of 20, not the
    // 300 minutes left until 08:00.
    QTest::newRow("início igual ao fim") << QStringList{"Todo|08:00|08:00|20"} << "03:00" << 20;
    QTest::newRow("intervalo de um minuto") << QStringList{"Todo|00:00|23:59|1"} << "12:00" << 1;
    // Zero is the answer when there is no period at all, so a caller that steps by this value has
    // to deal with it.
    QTest::newRow("sem períodos") << QStringList() << "12:00" << 0;
}

void TstProgramacaoGravador::intervaloNoHorario()
{
    QFETCH(QStringList, periodos);
    QFETCH(QString, hora);
    QFETCH(int, minutos);
    // The length of 60 minutes has no influence here, because only the periods are passed on.
    amostra::TExameAmostra a = Exame(periodos, QStringLiteral("15/03/2024 07:00"), 60);
    // The date is arbitrary and differs from the exam's: the lookup goes by the time of day.
    QCOMPARE(PegaIntervaloNoHorario(PeriodosDaAgenda(*a), Em(QStringLiteral("16/03/2024 ") + hora)), minutos);
}

void TstProgramacaoGravador::escolhaDoGravador_data()
{
    QTest::addColumn<int>("tipoExame");
    // The flags are not in the order of the kind numbers: they stand for kinds 0, 3, 1 and 4. Kind
    // 2, the home recorder, has no flag.
    QTest::addColumn<TModelos>("habilitados"); // settings: RIVO-04/05, ZozaDO-05, 58317, KD5093
    QTest::addColumn<QList<int>>("dialogos");   // kinds with a dialog in this build
    QTest::addColumn<int>("respostaSeletor");
    QTest::addColumn<int>("caso");
    QTest::addColumn<TModelos>("seletor");      // the chooser's buttons, when it opens
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("mensagem");
    // All five kinds have a dialog; rows that need one missing give a shorter list.
    const QList<int> todos{0, 1, 2, 3, 4};
    const QString nenhum = QStringLiteral("Atenção: Nenhum gravador está habilitado nas configurações do sistema.");
    QTest::newRow("nenhum") << int(ExameMAPA) << TModelos{} << todos << -1 << int(TEscolhaGravador::Nenhum)
                            << TModelos{} << -1 << nenhum;
    // A recorder enabled in the settings but without a dialog counts as not available, so the user
    // gets the same message as with nothing enabled.
    QTest::newRow("KD5093 sem diálogo") << int(ExameMAPA) << TModelos{false, false, false, true} << QList<int>{0, 1, 3}
                                        << -1 << int(TEscolhaGravador::Nenhum) << TModelos{} << -1 << nenhum;
    // The third flag leads to kind 1. With a single candidate the chooser does not open and the
    // kind is returned at once.
    QTest::newRow("só o 58317") << int(ExameMAPA) << TModelos{false, false, true, false} << todos << -1
                                << int(TEscolhaGravador::Unico) << TModelos{} << 1 << QString();
    QTest::newRow("só o ZozaDO-05") << int(ExameMAPATR) << TModelos{false, true, false, false} << todos << -1
                                    << int(TEscolhaGravador::Unico) << TModelos{} << 3 << QString();
    QTest::newRow("só o KD5093") << int(ExameMAPA) << TModelos{false, false, false, true} << todos << -1
                                 << int(TEscolhaGravador::Unico) << TModelos{} << 4 << QString();
    // Two candidates open the chooser, which is given just those two; the kind it returns is
    // passed on unchanged.
    QTest::newRow("58317 e RIVO-04/05") << int(ExameMAPA) << TModelos{true, false, true, false} << todos << 1
                                        << int(TEscolhaGravador::Varios) << TModelos{true, false, true, false} << 1
                                        << QString();
    // Closing the chooser gives -1 like the failures above, but without a message, since the user
    // decided it.
    QTest::newRow("seletor fechado") << int(ExameMAPATC) << TModelos{true, true, true, true} << todos << -1
                                     << int(TEscolhaGravador::Varios) << TModelos{true, true, true, true} << -1
                                     << QString();
    // A home exam ignores the flags: all of them or none, the result is kind 2 and the chooser
    // stays closed.
    QTest::newRow("casa, todos habilitados") << int(ExameMRPA) << TModelos{true, true, true, true} << todos << -1
                                             << int(TEscolhaGravador::Unico) << TModelos{} << 2 << QString();
    QTest::newRow("casa, nenhum habilitado") << int(ExameMRPA) << TModelos{} << todos << -1
                                             << int(TEscolhaGravador::Unico) << TModelos{} << 2 << QString();
    // Kind 2 is missing from the dialogs. The analysis still reports a single recorder; the choice
    // then finds no dialog for it, returns -1 and tells the user.
    QTest::newRow("casa sem diálogo") << int(ExameMRPA) << TModelos{true, false, false, false} << QList<int>{0, 3}
                                      << -1 << int(TEscolhaGravador::Unico) << TModelos{} << -1
                                      << "Atenção: Gravador de MRPA ainda não disponível nesta versão.";
}

void TstProgramacaoGravador::escolhaDoGravador()
{
    QFETCH(int, tipoExame);
    QFETCH(TModelos, habilitados);
    QFETCH(QList<int>, dialogos);
    QFETCH(int, respostaSeletor);
    QFETCH(int, caso);
    QFETCH(TModelos, seletor);
    QFETCH(int, resultado);
    QFETCH(QString, mensagem);

    // Declared before the other locals, so it is destroyed after them and clears the table and the
    // chooser last.
    TRegistroDialogos registro(dialogos);
    TMensagensTeste mensagens;
    TConfiguracao config;
    config.AjustaABPM04Habilitado(habilitados[0]);
    config.AjustaBlueBP05Habilitado(habilitados[1]);
    config.Ajusta58317Habilitado(habilitados[2]);
    config.AjustaKD5093Habilitado(habilitados[3]);
    QList<TModelos> oferecidos;
    // Answers in place of the chooser window and notes what it was offered. It captures by
    // reference, so its registration must end with this test.
    AjustaSelecaoGravador([&](const TModelos& m) {
        oferecidos << m;
        return respostaSeletor;
    });

    const TEscolhaGravador e = AnalisaGravadores(tipoExame, GravadoresAmbulatoriaisHabilitados(config));
    // The analysis is compared apart from the final result, because -1 alone cannot tell an empty
    // choice from a closed chooser.
    QCOMPARE(int(e.caso), caso);
    QCOMPARE(EscolheGravador(tipoExame, config), resultado);
    // Exactly one opening is expected in the case of several recorders and none otherwise. Since
    // the analysis ran first, this also shows that it does not open the chooser itself.
    QCOMPARE(oferecidos, caso == TEscolhaGravador::Varios ? QList<TModelos>{seletor} : QList<TModelos>{});
    QCOMPARE(mensagens.Textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
}

void TstProgramacaoGravador::resumoPorGravador_data()
{
    QTest::addColumn<int>("tipoGravador");
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QString>("manguito");
    QTest::addColumn<QString>("pressao");
    QTest::addColumn<QString>("mostrar");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QStringList>("cabecalhos");
    QTest::addColumn<QStringList>("sono");
    // Columns common to all recorders. The home recorder stops here, the others add the interval,
    // and the 58317 also adds the bip.
    const QStringList base{"Período", "Hora Inicial", "Hora Final"};
    QTest::newRow("RIVO-04/05") << 0 << "REROVURU RIVO-04/05" << "Manguito: Grande" << "Pressão Máxima: 280 mmHg"
                                << "Mostrar Medidas e Emitir Bip: SIM" << "15/03/2024 00:05"
                                << base + QStringList{"Intervalo"}
                                << QStringList{"Sono", "23:00", "06:59", "30 minutos"};
    QTest::newRow("ZozaDO-05") << 3 << "REROVURU ZOZADO-05" << "Manguito: Grande" << "Pressão Máxima: 280 mmHg"
                               << "Mostrar Medidas e Emitir Bip: SIM" << "15/03/2024 00:05"
                               << base + QStringList{"Intervalo"}
                               << QStringList{"Sono", "23:00", "06:59", "30 minutos"};
    // An empty text means that the summary leaves the item out for this recorder: here the cuff,
    // the pressure and the start of monitoring.
    QTest::newRow("58317") << 1 << "VELANTIS 58317" << "" << "" << "Mostrar Medidas: SIM" << ""
                           << base + QStringList{"Intervalo", "Bip"}
                           << QStringList{"Sono", "23:00", "06:59", "30 minutos", "NÃO"};
    QTest::newRow("casa") << 2 << "MICROLIFE BP3AC1 - 1PC" << "" << "" << "" << "" << base
                          << QStringList{"Sono", "23:00", "06:59"};
    QTest::newRow("KD5093") << 4 << "Velantis 5093" << "" << "Pressão inicial: 280 mmHg" << "" << "15/03/2024 00:05"
                            << base + QStringList{"Intervalo"}
                            << QStringList{"Sono", "23:00", "06:59", "30 minutos"};
}

void TstProgramacaoGravador::resumoPorGravador()
{
    QFETCH(int, tipoGravador);
    QFETCH(QString, monitor);
    QFETCH(QString, manguito);
    QFETCH(QString, pressao);
    QFETCH(QString, mostrar);
    QFETCH(QString, inicio);
    QFETCH(QStringList, cabecalhos);
    QFETCH(QStringList, sono);

    // Provides the database from which the protocol and the interval names are read.
    TAmbienteEntidades amb;
    amb.CarregaListas();
    TUsuario responsavel;
    responsavel.AjustaNome(QStringLiteral("Dra. Ana"));
    // One period with bip and one without, so both words of the last 58317 column are exercised.
    // The first reading at 00:05 puts the exam's start and the start of monitoring on different
    // days.
    amostra::TExameAmostra a = Exame({QStringLiteral("Vigília|07:00|22:59|15|bip"), QStringLiteral("Sono|23:00|06:59|30")},
                                     QStringLiteral("15/03/2024 00:05"), 24 * 60);
    const bool casa = tipoGravador == GravadorMRPA;
    // The helper builds an ambulatory exam, so the type is changed afterwards for the home
    // recorder; the title depends on it.
    a->AjustaTipoExame(casa ? ExameMRPA : ExameMAPA);
    a.paciente->AjustaRG(QStringLiteral("12.345.678-9"));
    a.paciente->AjustaCPF(QStringLiteral("123.456.789-00"));
    a.paciente->AjustaProntuario(QStringLiteral("P-77"));
    // The exam is given the address of a local object. That object is declared before the exam and
    // therefore outlives it.
    a->AjustaResponsavel(&responsavel);
    // The protocol comes from the lists loaded above, so the pointer is checked before it is used.
    TProtocoloMRPA* protocolo = amb.Config()->PegaProtocoloPorId(2);
    QVERIFY(protocolo);
    a->AtribuiProtocolo(protocolo);
    // The exam stores a position in the item list, not the text. Looking it up by the text keeps
    // the test independent of the order of the items.
    a->AjustaTipoManguito(ItensTipoManguito().indexOf(QStringLiteral("Grande")));
    a->AjustaPressaoMaxima(ItensPressaoMaxima().indexOf(QStringLiteral("280 mmHg")));
    a->AjustaMostraMedidas(true);

    // The interval names arrive through a function, so the summary itself needs no database
    // connection; for 30 it is handed "30 minutos".
    const TResumoExame r =
        MontaResumoExame(*a, tipoGravador, [&amb](int m) { return PegaDescricaoIntervalo(amb.Conexao(), m); });
    QCOMPARE(r.titulo, casa ? QStringLiteral("Resumo do Exame de MRPA") : QStringLiteral("Resumo do Exame de MAPA"));
    // Name and birth date come from the sample patient, unlike the documents set above.
    QCOMPARE(r.nome, QStringLiteral("Maria Souza"));
    QCOMPARE(r.nascimento, QStringLiteral("01/05/1960"));
    QCOMPARE(r.rg, QStringLiteral("12.345.678-9"));
    QCOMPARE(r.cpf, QStringLiteral("123.456.789-00"));
    QCOMPARE(r.prontuario, QStringLiteral("P-77"));
    QCOMPARE(r.protocolo, protocolo->PegaNome());
    QCOMPARE(r.responsavel, QStringLiteral("Dra. Ana"));
    // The exam's own start, 15 minutes before the first reading at 00:05, and so on the previous
    // day. The start of monitoring further down is the reading itself.
    QCOMPARE(r.dataInicial, QStringLiteral("14/03/2024 23:50"));
    QCOMPARE(r.monitor, monitor);
    QCOMPARE(r.manguito, manguito);
    QCOMPARE(r.pressaoMaxima, pressao);
    QCOMPARE(r.mostrarMedidas, mostrar);
    // The flag and the text must agree: a recorder without a start of monitoring has the flag off
    // and the text empty.
    QCOMPARE(r.mostraInicio, !inicio.isEmpty());
    QCOMPARE(r.inicioMonitorizacao, inicio);
    QCOMPARE(r.cabecalhos, cabecalhos);
    QCOMPARE(r.linhas.size(), 2);
    QCOMPARE(r.linhas[0].first(), QStringLiteral("Vigília"));
    if (tipoGravador == Gravador58317)
        QCOMPARE(r.linhas[0].last(), QStringLiteral("SIM"));
    // The whole row is compared, so a missing or an extra column fails too.
    QCOMPARE(r.linhas[1], sono);
}

void TstProgramacaoGravador::periodos58317()
{
    // Sono is given first although it starts later in the day, so that sorting by the hour would
    // be noticed.
    amostra::TExameAmostra a =
        Exame({QStringLiteral("Sono|23:00|06:59|30"), QStringLiteral("Vigília|07:00|22:59|15|bip")},
              QStringLiteral("15/03/2024 07:00"), 24 * 60);
    const std::vector<TPeriodoGravador> p = PeriodosGravador58317(*a);
    QCOMPARE(p.size(), size_t(2));
    // The exam's order, not sorted by start.
    QCOMPARE(p[0].horaInicial, 23);
    QCOMPARE(p[0].intervalo, 30);
    QVERIFY(!p[0].bip);
    QCOMPARE(p[1].horaInicial, 7);
    QCOMPARE(p[1].intervalo, 15);
    QVERIFY(p[1].bip);
}

void TstProgramacaoGravador::registroKD5093_data()
{
    QTest::addColumn<QString>("item");
    // The record holds the pressure itself, so the item's text and its number are listed side by
    // side.
    QTest::addColumn<int>("mmHg");
    QTest::newRow("200") << "200 mmHg" << 200;
    QTest::newRow("280") << "280 mmHg" << 280;
    QTest::newRow("300") << "300 mmHg" << 300;
}

void TstProgramacaoGravador::registroKD5093()
{
    QFETCH(QString, item);
    QFETCH(int, mmHg);
    amostra::TExameAmostra a = Exame(kVigiliaSono, QStringLiteral("15/03/2024 07:00"), 24 * 60);
    a->AjustaIdPaciente(41);
    a->AjustaPressaoMaxima(ItensPressaoMaxima().indexOf(item));
    // The time of programming is passed in, which makes the record repeatable and lets the test
    // compare it exactly.
    const TDateTime agora = Em(QStringLiteral("15/03/2024 06:30"));
    TMensagensTeste mensagens;
    // The check comes before the record is built: the intervals are stored in single bytes, and it
    // is this check that keeps them between 1 and 255.
    QVERIFY(ConfereProgramacaoKD5093(*a));
    const TDadosProgramacaoKD5093 d = MontaDadosExameKD5093(*a, agora);
    // The exam holds an item position, which must have been turned back into mmHg, for example 280
    // for "280 mmHg".
    QCOMPARE(d.pressaoMaxima, uint16_t(mmHg));
    QCOMPARE(d.idPaciente, 41);
    QCOMPARE(d.programacao, agora);
    QCOMPARE(datahora::FormataHora(d.inicioPrimeiroPeriodo), QStringLiteral("07:00"));
    // The period start is a time of day without a date, a fraction below one; 07:00 is 7/24, about
    // 0.29.
    QVERIFY(d.inicioPrimeiroPeriodo < 1.0);
    QCOMPARE(d.intervaloPrimeiroPeriodo, uint8_t(15));
    QCOMPARE(datahora::FormataHora(d.inicioSegundoPeriodo), QStringLiteral("23:00"));
    QCOMPARE(d.intervaloSegundoPeriodo, uint8_t(30));
    QCOMPARE(mensagens.Quantidade(), 0);
}

void TstProgramacaoGravador::kd5093PrecisaDeDoisPeriodos_data()
{
    QTest::addColumn<QStringList>("periodos");
    QTest::addColumn<bool>("aceito");
    // Both ends of the accepted range at once: 1 is the smallest interval and 255 the largest that
    // fits in a byte.
    QTest::newRow("dois válidos") << QStringList{"A|07:00|22:59|1", "B|23:00|06:59|255"} << true;
    QTest::newRow("um só") << QStringList{"Todo|00:00|23:59|15"} << false;
    // A zero interval is refused even though both periods are present.
    QTest::newRow("intervalo 0") << QStringList{"A|07:00|22:59|15", "B|23:00|06:59|0"} << false;
    // 256 would become 0 in a single byte, so it is refused and not cut down. Here the first
    // period is at fault, in the row above the second, so both are checked.
    QTest::newRow("intervalo 256") << QStringList{"A|07:00|22:59|256", "B|23:00|06:59|30"} << false;
}

void TstProgramacaoGravador::kd5093PrecisaDeDoisPeriodos()
{
    QFETCH(QStringList, periodos);
    QFETCH(bool, aceito);
    amostra::TExameAmostra a = Exame(periodos, QStringLiteral("15/03/2024 07:00"), 24 * 60);
    TMensagensTeste mensagens;
    QCOMPARE(ConfereProgramacaoKD5093(*a), aceito);
    // The same text covers a missing period and a bad interval, and it appears once per refusal.
    QCOMPARE(mensagens.Textos(),
             aceito ? QStringList()
                    : QStringList{"Atenção: O gravador Velantis 5093 precisa de dois períodos com intervalo válido."});
}

// Nothing here opens a window, so a QCoreApplication is enough and no display platform is needed.
QTEST_GUILESS_MAIN(TstProgramacaoGravador)
#include "tst_programacaogravador.moc"
