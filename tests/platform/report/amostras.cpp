/*
 * Builds one invented 24-hour blood pressure exam in memory and feeds it to a report whose
 * template is already loaded. Preenche binds the datasets first, then registers the expression
 * functions, sets the variables, and last writes texts and draws charts into objects found by
 * name. The small functions above it make what it hands over: images as PNG bytes, measurement
 * rows and charts recorded as QPicture. Nothing is random or read from the clock, so two runs give
 * the report the same input. The rows, totals, report text and chart hours describe one exam, so a
 * change to one usually asks for a change to the others.
 */
#include "amostras.h"

#include "platform/formato.h"
#include "platform/report/relatorio.h"

#include <QBuffer>
#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

using TDados = std::shared_ptr<TConjuntoDadosMemoria>;

// The buffer writes straight into b through its pointer, so b holds the whole PNG once save
// returns. Image fields of the datasets carry these encoded bytes, not a QImage.
QByteArray Png(const QImage& img)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

QImage Logo()
{
    QImage img(192, 128, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill must come before painting. Transparent
    // pixels survive in the PNG and let the page show around the disc.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor("#1f4e79"));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(34, 4, 120, 120));
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath pulso;
    pulso.moveTo(44, 66);
    pulso.lineTo(74, 66);
    pulso.lineTo(86, 36);
    pulso.lineTo(100, 96);
    pulso.lineTo(112, 66);
    pulso.lineTo(144, 66);
    p.drawPath(pulso);
    return img;
}

QImage Assinatura()
{
    QImage img(400, 100, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#1a237e"), 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath traco;
    traco.moveTo(30, 70);
    // A sine wave under a bell-shaped envelope centred at x = 140: the swing is at most 25 pixels
    // around y = 60 and fades to both sides. The curve therefore stays between y = 35 and y = 85,
    // inside the 100 pixels of the image.
    for (int x = 30; x < 370; x += 4)
        traco.lineTo(x, 60 - 25 * std::sin(x / 14.0) * std::exp(-std::pow((x - 140) / 150.0, 2)));
    p.drawPath(traco);
    return img;
}

// The one start time for the measurements, the exam row and the hour labels of the charts. It is
// fixed so that renders can be compared between runs.
QDateTime Inicio() { return QDateTime(QDate(2024, 3, 14), QTime(8, 30)); }

// The night crosses midnight, so the two tests are joined by "or": 23:00 and 06:59 are sleep,
// 07:00 is already waking. The Sono and Vigília rows in Preenche use the same hours.
bool Dormindo(const QDateTime& t) { return t.time().hour() >= 23 || t.time().hour() < 7; }

TDados Medidas()
{
    auto d = std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"DATAHORA", "PAS", "PAD", "MAP", "FC", "PP", "ESTATISTICAS", "OBS"});
    // 72 rows at 20-minute steps cover 24 hours, from 08:30 to 08:10 of the next day.
    for (int i = 0; i < 72; ++i) {
        const QDateTime t = Inicio().addSecs(i * 20 * 60);
        // One full sine cycle over the exam. The i % 5 and i % 3 terms below add a small repeating
        // ripple, so neighbouring readings differ without random numbers.
        const double fase = std::sin(i / 72.0 * 2 * M_PI);
        // Sleep lowers the base from 134 to 112, and that of PAD from 84 to 68. For i = 0, at
        // 08:30, the phase is 0 and the row gets PAS 134, PAD 84, MAP (134 + 168) / 3 = 100 in
        // integer division, FC 62 and PP 50.
        const int pas = qRound((Dormindo(t) ? 112 : 134) + 14 * fase + (i % 5) * 3);
        const int pad = qRound((Dormindo(t) ? 68 : 84) + 8 * fase + (i % 3) * 2);
        // False for i = 9, 26, 43 and 60. That leaves 68 of 72 readings valid, the 94.44% written
        // in the exam row, so this rule and those totals must change together.
        const bool valida = i % 17 != 9;
        // The values follow the order of the column names above. An invalid reading keeps its
        // numbers and differs only by the 0 flag and the text in OBS.
        d->Acrescenta({t, pas, pad, (pas + 2 * pad) / 3, 62 + (i % 11) * 2, pas - pad, valida ? 1 : 0,
                       valida ? QString() : QStringLiteral("Erro de medida (movimento)")});
    }
    return d;
}

// Draws five grey lines that split the height in quarters, then the black axes. The axes come last
// because the bottom axis lies on the last grey line and must cover it.
void Grade(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(220, 220, 220), 0.5));
    for (int i = 0; i <= 4; ++i)
        p.drawLine(QPointF(r.left(), r.top() + r.height() * i / 4), QPointF(r.right(), r.top() + r.height() * i / 4));
    p.setPen(QPen(Qt::black, 0.8));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topLeft());
}

// A chart of the kind the program copies into the report, recorded as a
// drawing of 'tamanho'.
QPicture Grafico(const QString& tipo, const QSizeF& tamanho, int semente)
{
    QPicture pic;
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves 36 units at the left, 12 at the right and top, and 22 below, where the hour labels of
    // the line charts go. Coordinates are in units of tamanho, with y growing downwards, so values
    // are plotted as bottom minus height.
    const QRectF area(36, 12, tamanho.width() - 48, tamanho.height() - 34);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(10);
    p.setFont(f);
    if (tipo == QLatin1String("pizza")) {
        const QRectF r = QRectF(0, 0, tamanho.width(), tamanho.height()).adjusted(30, 20, -30, -40);
        // The pie needs a square, so it takes the shorter side, centred across the width and set
        // at the top. The 40 units kept free below leave room for the caption.
        const double lado = std::min(r.width(), r.height());
        const QRectF c(r.center().x() - lado / 2, r.top(), lado, lado);
        // The shares add up to 100 for any semente, since what the first slice gains the second
        // loses: 18, 70 and 12 for 0, or 30, 58 and 12 for 2.
        const QList<std::pair<QColor, int>> fatias{{QColor("#d9534f"), 18 + semente * 6}, {QColor("#5cb85c"), 70 - semente * 6}, {QColor("#5bc0de"), 12}};
        // drawPie counts in sixteenths of a degree from three o'clock, so 90 * 16 starts at the
        // top.
        int ang = 90 * 16;
        for (const auto& [cor, pct] : fatias) {
            p.setBrush(cor);
            p.setPen(QPen(Qt::white, 1.5));
            // Negative spans run clockwise. Multiplying before dividing keeps the precision: 18%
            // gives -18 * 360 * 16 / 100 = -1036, about 64.8 degrees.
            const int arco = -pct * 360 * 16 / 100;
            p.drawPie(c, ang, arco);
            ang += arco;
        }
        p.setPen(Qt::black);
        // value() answers an empty string for an index outside the list, so a semente above 2
        // draws a pie with no caption.
        p.drawText(QRectF(0, tamanho.height() - 20, tamanho.width(), 18), Qt::AlignCenter,
                   QStringList{"PAS", "PAD", "FC"}.value(semente));
    } else if (tipo == QLatin1String("barras")) {
        Grade(p, area);
        const int n = 11;
        for (int i = 0; i < n; ++i) {
            // A bell curve centred on bar 4.5 + semente, from 15% to at most 95% of the height.
            // With semente 0, bar 4 reaches about 0.15 + 0.8 * 0.95 = 0.91 of the area.
            const double h = area.height() * (0.15 + 0.8 * std::exp(-std::pow((i - 4.5 - semente) / 2.2, 2)));
            // Each bar gives up 3 units on both sides of its slot, which leaves 6 between
            // neighbours.
            const QRectF barra(area.left() + area.width() * i / n + 3, area.bottom() - h, area.width() / n - 6, h);
            p.fillRect(barra, i > 6 ? QColor("#d9534f") : QColor("#337ab7"));
        }
    } else if (tipo == QLatin1String("dispersao")) {
        Grade(p, area);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#337ab7"));
        for (int i = 0; i < 70; ++i) {
            // Taking the fraction of i * 0.618 spreads x evenly over the width while looking
            // irregular. The rising line plus its wave runs from -0.02 to 1.02, so y is clamped to
            // keep the points inside the axes.
            const double x = std::fmod(i * 0.618, 1.0), y = std::clamp(x * 0.8 + 0.1 + 0.12 * std::sin(i * 2.3), 0.0, 1.0);
            p.drawEllipse(QPointF(area.left() + x * area.width(), area.bottom() - y * area.height()), 2.5, 2.5);
        }
    } else {  // linhas: pressure (two series and limits) or pulse
        Grade(p, area);
        // Any tipo that no branch above matched ends here, and all but "pulso" get two series and
        // the dashed limit.
        const int series = tipo == QLatin1String("pulso") ? 1 : 2;
        const QList<QColor> cores{QColor("#c9302c"), QColor("#337ab7")};
        for (int s = 0; s < series; ++s) {
            QPainterPath linha;
            for (int i = 0; i <= 72; ++i) {
                // The two waves add at most 0.16 to the base, so the series stay in 0.54 to 0.86,
                // 0.19 to 0.51, or 0.29 to 0.61 for the pulse, and need no clamping. semente
                // shifts only the small fast wave.
                const double v = (series == 1 ? 0.45 : (s == 0 ? 0.7 : 0.35)) + 0.12 * std::sin(i / 72.0 * 2 * M_PI + s) +
                                 0.04 * std::sin(i * 1.7 + semente);
                const QPointF pt(area.left() + area.width() * i / 72, area.bottom() - v * area.height());
                // The first point must be a moveTo, or the path would start with a stroke from the
                // origin.
                i ? linha.lineTo(pt) : linha.moveTo(pt);
            }
            p.setPen(QPen(series == 1 ? QColor("#5cb85c") : cores[s], 1.5));
            // drawPath also fills the path with the current brush, even an open one; a curve wants
            // the stroke alone.
            p.setBrush(Qt::NoBrush);
            p.drawPath(linha);
        }
        if (series == 2) {
            p.setPen(QPen(QColor("#f0ad4e"), 1, Qt::DashLine));
            p.drawLine(QPointF(area.left(), area.top() + area.height() * 0.22), QPointF(area.right(), area.top() + area.height() * 0.22));
        }
        p.setPen(Qt::black);
        // Five labels six hours apart, each centred under its point in a box 40 wide: 08:30,
        // 14:30, 20:30, 02:30 and 08:30 again.
        for (int h = 0; h <= 4; ++h)
            p.drawText(QRectF(area.left() + area.width() * h / 4 - 20, area.bottom() + 2, 40, 14), Qt::AlignCenter,
                       Inicio().addSecs(h * 6 * 3600).toString(QStringLiteral("hh:mm")));
    }
    // The picture must be complete before it is returned, so the painter is ended here and not
    // left to its destructor.
    p.end();
    return pic;
}

void Desenha(TRelatorio& r, const QString& nome, const QString& tipo, int semente = 0)
{
    // A template without this figure is passed over, which lets one list of charts serve all
    // templates. The chart is recorded at the figure's own size, so its margins and fonts are not
    // scaled to fit.
    if (auto* f = r.Procura<TFigura>(nome))
        f->AjustaDesenho(Grafico(tipo, f->Geometria().size(), semente), f->Geometria().size());
}

void Texto(TRelatorio& r, const QString& nome, const QString& texto)
{
    // As with the pictures, a memo the template lacks is skipped.
    if (auto* m = r.Procura<TMemo>(nome))
        m->AjustaTexto(texto);
}

} // namespace

namespace amostras {

// Call it after the template is loaded and before Prepara: the variables, memos and figures are
// looked up in the loaded template, and what is not there yet is silently left out.
void Preenche(TRelatorio& r)
{
    r.LigaConjunto(QStringLiteral("DBDatasetConfig"), std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"NOMESERVICO", "ENDERECOSERV", "FONESERVICO", "EMAILSERVICO", "LOGO"},
        QList<QVariantList>{{QStringLiteral("Clínica Cardiológica Boa Vista"),
                             QStringLiteral("Av. Brasil, 1500 - Centro - Campinas/SP - CEP 13010-000"),
                             QStringLiteral("(19) 3232-1000"), QStringLiteral("contato@boavista.med.br"), Png(Logo())}}));
    r.LigaConjunto(QStringLiteral("DBDatasetPacientes"), std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"ID", "NOME", "DATANASCIMENTO", "SEXO", "PRONTUARIO"},
        QList<QVariantList>{{7, QStringLiteral("Maria Aparecida dos Santos"), QDateTime(QDate(1961, 5, 20), QTime(0, 0)),
                             QStringLiteral("F"), QStringLiteral("004512")}}));
    // RTF with the accents as hexadecimal codes of the 1252 page named in its header, such as \'e1
    // for á, so the literal stays plain ASCII. The counts in the text repeat those of the exam
    // row.
    const QByteArray laudo =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
        "Exame de MAPA de 24 horas com 68 medidas v\\'e1lidas (94,4%), qualidade adequada.\\par "
        "M\\'e9dias de press\\'e3o arterial \\b elevadas\\b0  no per\\'edodo de vig\\'edlia e normais no sono, "
        "com descenso noturno atenuado da press\\'e3o sist\\'f3lica.\\par "
        "Conclus\\'e3o: comportamento da press\\'e3o arterial compat\\'edvel com hipertens\\'e3o arterial sist\\'eamica "
        "n\\'e3o controlada durante a vig\\'edlia.\\par}";
    // Values match field names by position, 36 of each, so a field added in the middle needs its
    // value at the same place. Related values agree: 68.5 kg at 162 cm gives 68.5 / 1.62² = 26.1.
    r.LigaConjunto(QStringLiteral("DBDatasetExames"), std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"DATAEXAME", "DATAFINALEXAME", "MEDICOSOLICITANTE", "CONVENIO", "PESO", "ALTURA", "IMC", "LAUDO",
                    "TOTALMEDIDAS", "TOTALMEDIDASVALIDAS", "PERCENTUALMEDIDASVALIDAS", "MAIORPASDOEXAME", "MENORPASDOEXAME",
                    "MAIORPADDOEXAME", "MENORPADDOEXAME", "MAIORFCDOEXAME", "MENORFCDOEXAME", "DESCENSOPAS", "DESCENSOPAD",
                    "ASCENSAOPAS", "PASBRAQUIALDIREITA", "PASBRAQUIALESQUERDA", "PASTIBIALDIREITA", "PASTIBIALESQUERDA",
                    "PASPEDIOSADIREITA", "PASPEDIOSAESQUERDA", "PASTORNOZELODIREITO", "PASTORNOZELOESQUERDO", "ITBDIREITO",
                    "ITBESQUERDO", "CREATININA", "ALBUMINA", "RESULTADOCOCKROFT", "RESULTADOMDRD", "RESULTADOSANAKA",
                    "CLASSIFICACAOMDRD"},
        QList<QVariantList>{{Inicio(), Inicio().addDays(1), QStringLiteral("Dr. Paulo Henrique Lima"), QStringLiteral("Unimed"),
                             68.5, 162.0, 26.1, laudo, 72, 68, 94.44, 168, 98, 102, 58, 96, 54, 8.4, 11.2, 18.0,
                             132, 128, 138, 110, 136, 104, 139, 112, 1.05, 0.86, 1.1, 4.2, 58.3, 52.7, 49.8, 3}}));
    r.LigaConjunto(QStringLiteral("DBDatasetResponsavel"), std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"NOME", "CRM", "ASSINATURA"},
        QList<QVariantList>{{QStringLiteral("Dra. Helena Ribeiro Costa"), QStringLiteral("54321-SP"), Png(Assinatura())}}));
    r.LigaConjunto(QStringLiteral("DBDatasetMedidas"), Medidas());
    // The waking and sleeping counts add up to the total, 47 + 21 = 68, the number of valid
    // readings.
    r.LigaConjunto(QStringLiteral("DBDatasetEstatisticas"), std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"NOME", "HORAINICIAL", "HORAFINAL", "NRODEMEDIDAS", "MEDIAPAS", "MEDIAPAD", "MEDIAMAP", "MEDIAFC",
                    "CARGAPAS", "CARGAPAD", "TIPOPERIODO", "CARGAPASALTA", "CARGAPADALTA", "CARGAPASBAIXA",
                    "CARGAPADBAIXA"},
        QList<QVariantList>{
            {QStringLiteral("Período Total"), "08:30", "08:30", 68, 129, 80, 96, 71, 38.2, 29.4, -1, 54.4, 61.8, 7.4, 8.8},
            {QStringLiteral("Vigília"), "07:00", "23:00", 47, 136, 85, 102, 74, 48.9, 36.2, 0, 45.0, 58.5, 6.1, 5.3},
            {QStringLiteral("Sono"), "23:00", "07:00", 21, 114, 69, 84, 63, 14.3, 14.3, 1, 80.9, 81.0, 4.8, 4.7}}));
    auto porData = std::make_shared<TConjuntoDadosMemoria>(QStringList{"ID", "NOME", "DATAEXAME", "CONVENIO"});
    const QStringList nomes{"Ana Beatriz Souza", "Carlos Eduardo Pereira", "Maria Aparecida dos Santos", "João Batista Oliveira",
                            "Fernanda Lima Rocha", "Roberto Carlos Mendes", "Luciana Alves Prado", "Antônio Ferreira Neto"};
    // Runs parallel to nomes and must be at least as long, because the loop indexes both by the
    // same i. One entry is empty, to show an exam without a CONVENIO.
    const QStringList convenios{"Unimed", "Particular", "Bradesco Saúde", "", "Unimed", "SulAmérica", "Unimed", "Particular"};
    // Gives IDs 1200 to 1207 and dates every third day from 2 to 23 March, all within the period
    // stated in DBDatasetQtdPorData.
    for (int i = 0; i < nomes.size(); ++i)
        porData->Acrescenta({1200 + i, nomes[i], QDate(2024, 3, 2 + 3 * i), convenios[i]});
    r.LigaConjunto(QStringLiteral("DBDatasetPorDataRelatorio"), porData);
    r.LigaConjunto(QStringLiteral("DBDatasetQtdPorData"), std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"COUNT", "DATAINICIAL", "DATAFINAL"}, QList<QVariantList>{{8, "01.03.2024", "31.03.2024"}}));
    // These totals count the convenios list above and add up to 7, not 8, since the exam with the
    // empty name has no row here.
    r.LigaConjunto(QStringLiteral("DBDatasetQtdPorConvenio"), std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"TOTAL", "CONVENIO"},
        QList<QVariantList>{{1, "Bradesco Saúde"}, {2, "Particular"}, {1, "SulAmérica"}, {3, "Unimed"}}));

    // Makes a function that picks a limit by the hour of its first argument. The numbers are
    // captured by value because the returned function outlives this call. With 135 and 120, a
    // reading at 08:30 gets 135 and one at 23:10 gets 120; a missing or invalid date has hour -1
    // and gets the night limit.
    auto limite = [](int dia, int noite) {
        return [dia, noite](const QVariantList& a) { return QVariant(Dormindo(a.value(0).toDateTime()) ? noite : dia); };
    };
    r.RegistraFuncao(QStringLiteral("pegalimitepas"), limite(135, 120));
    r.RegistraFuncao(QStringLiteral("pegalimitepad"), limite(85, 70));
    // The samples are all computed values: the mask and the suffix.
    r.RegistraFuncao(QStringLiteral("formatacalculado"), [](const QVariantList& a) {
        // value() tolerates a short argument list, so a call without the suffix appends nothing.
        return QVariant(formato::FormataNumero(a.value(0).toDouble(), a.value(1).toString()) + a.value(2).toString());
    });

    // The age fits the other rows: born on 20 May 1961, the patient is still 62 on 14 March 2024.
    const QList<std::pair<QString, QVariant>> variaveis{{"IdadePaciente", 62}, {"MAPA", true}, {"pCheckEvolucao", true},
                                                        {"pCheckIARA", true}, {"pCheckEstatisticaResumida", false}};
    for (const auto& [nome, valor] : variaveis)
        if (r.ExisteVariavel(nome))
            r.AjustaVariavel(nome, valor);

    Texto(r, "MemoDuracao", "24 hs 0 min");
    Texto(r, "MemoDataLaudo", "15/03/2024 10:12");
    Texto(r, "IndicacaoClinica", "Avaliação do controle pressórico em uso de medicação");
    Texto(r, "Medicamentos", "Losartana 50 mg 12/12 h, Hidroclorotiazida 25 mg pela manhã");
    // Square brackets mark expressions in memo texts, so this sample carries an ordinary word
    // written the way an expression would be.
    Texto(r, "Anamnese", "Hipertensa há 10 anos, sedentária, [sem] tabagismo, cefaleia ocasional ao acordar");
    Texto(r, "Paciente", "Paciente: Maria Aparecida dos Santos");
    Texto(r, "Nascimento", "Data Nasc.: 20/05/1961");
    const QStringList quadrantes{"PAS e PAD normais", "PAS elevada", "PAS e PAD elevadas", "PAD elevada"};
    for (int q = 1; q <= 4; ++q) {
        // q counts from 1, as the object names do, and the list from 0. For q = 1 the text is "PAS
        // e PAD normais: 15%". The name goes in through the first arg, so it must hold no %2 of
        // its own.
        Texto(r, QStringLiteral("LabelQuadrante%1").arg(q), QStringLiteral("%1: %2%").arg(quadrantes[q - 1]).arg(q * 10 + 5));
        Texto(r, QStringLiteral("LabelQuadranteAnterior%1").arg(q), QStringLiteral("anterior: %1%").arg(q * 8 + 3));
    }
    Desenha(r, "pGraficoTendenciaPA", "linhas");
    Desenha(r, "pGraficoTendenciaFC", "pulso");
    Desenha(r, "pGraficoCorrelacao", "dispersao");
    // The last argument moves the peak of the bars or, for the pies below, picks the caption PAS,
    // PAD or FC together with the shares.
    Desenha(r, "pGraficoHistoPas", "barras", 0);
    Desenha(r, "pGraficoHistoPad", "barras", 1);
    Desenha(r, "pGraficoHistoFc", "barras", 2);
    Desenha(r, "pGraficoCargaPas", "pizza", 0);
    Desenha(r, "pGraficoCargaPad", "pizza", 1);
    Desenha(r, "pGraficoCargaFC", "pizza", 2);
    Desenha(r, "pGraficoMediaHoraria", "barras", 1);
    Desenha(r, "pGraficoEvolucao", "dispersao");
    Desenha(r, "pGraficoIARA", "linhas", 3);
}

} // namespace amostras
