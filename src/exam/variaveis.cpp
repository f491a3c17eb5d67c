/*
 * Answers the variables a text can hold for three classes of exam, each variable being a display
 * name, a marker derived from it and a function that reads the value from an exam. Each exam class
 * has one table, built on first use and then only read, so the functions in it keep no exam and
 * take it as an argument. The list functions pick groups of names by exam type or measuring
 * method. The value functions search the whole table instead, so a variable left out of a list is
 * still answered when its marker is asked for.
 */
#include "exam/variaveis.h"

#include "platform/cp1252.h"
#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "exam/valorcalculado.h"
#include "platform/formato.h"
#include "store/paciente.h"
#include "store/protocolo.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

// Only the plain space is dropped, other white space stays. "Total de medidas" becomes
// "<@Totaldemedidas@>" before MinusculasAZ is applied to it. Two names that differ only in spaces
// therefore share one marker.
QString MontaMarcadorVariavel(const QString& nome)
{
    QString semBrancos;
    for (const QChar c : nome)
        if (c != u' ')
            semBrancos += c;
    return MinusculasAZ(QStringLiteral("<@") + semBrancos + QStringLiteral("@>"));
}

namespace {

// ---------------------------------------------------------------- formats

QString Numero(double v, const char* mascara) { return formato::FormataNumero(v, QString::fromLatin1(mascara)); }

// "hh:mm de dd/mm/yyyy"
QString HoraEData(TDateTime t) { return datahora::FormataHora(t) + QStringLiteral(" de ") + datahora::FormataData(t); }

// ---------------------------------------------------------------- tables

// Variables of one exam class, in display order. Each belongs to a group;
// a kind lists some groups and answers every variable of the table.
template <typename E>
class TTabela {
public:
    using TValor = std::function<QString(const E&)>;

    // The marker is built once here, so that a lookup only compares ready strings. Duplicates are
    // not checked: Valor stops at the first match, so a later variable with the same marker would
    // be listed but not answered. The order of the calls is the order in which Nomes returns the
    // names.
    void Adiciona(int grupo, const QString& nome, TValor valor)
    {
        m_itens.push_back({grupo, nome, MontaMarcadorVariavel(nome), std::move(valor)});
    }

    // The result follows the table, not the order of 'grupos': asking for groups {1, 0} gives the
    // same list as {0, 1}. A group without variables adds nothing.
    QStringList Nomes(std::initializer_list<int> grupos) const
    {
        QStringList r;
        for (const TItem& item : m_itens)
            if (std::find(grupos.begin(), grupos.end(), item.grupo) != grupos.end())
                r.append(item.nome);
        return r;
    }

    // The comparison is exact, so 'marcador' must already have the form MontaMarcadorVariavel
    // produces, delimiters included. An unknown marker gives an empty text, which a caller cannot
    // tell from a known variable that has no value for this exam.
    QString Valor(const E& exame, const QString& marcador) const
    {
        for (const TItem& item : m_itens)
            if (item.marcador == marcador)
                return item.valor(exame);
        return QString();
    }

private:
    // 'grupo' matters only to Nomes and 'marcador' only to Valor. 'valor' is called anew at each
    // lookup, so a change in the exam shows at once.
    struct TItem {
        int grupo;
        QString nome;
        QString marcador;
        TValor valor;
    };
    // Kept as a vector because its order is the display order; a lookup is a linear scan.
    std::vector<TItem> m_itens;
};

// Name, age and sex of the exam's patient; empty texts while the exam has none.
template <typename E>
void AdicionaPaciente(TTabela<E>& t, int grupo)
{
    // The lambdas take the base TExame, so the same ones fit the table of each exam class that
    // derives from it. The patient is tested inside the lambda, at lookup time, because the table
    // is built before there is an exam to look at.
    t.Adiciona(grupo, QStringLiteral("Nome do paciente"), [](const TExame& e) {
        return e.PegaPaciente() ? e.PegaPaciente()->PegaNome() : QString();
    });
    // The patient is tested here too, so that an exam without one shows no age instead of a
    // number.
    t.Adiciona(grupo, QStringLiteral("Idade do Paciente"), [](const TExame& e) {
        return e.PegaPaciente() ? QString::number(e.PegaIdadePaciente()) : QString();
    });
    t.Adiciona(grupo, QStringLiteral("Sexo"), [](const TExame& e) {
        if (!e.PegaPaciente())
            return QString();
        return e.PegaPaciente()->PegaSexo() == QLatin1String("M") ? QStringLiteral("Masculino")
                                                                  : QStringLiteral("Feminino");
    });
}

// The patient block of the ankle-brachial and renal-function exams, with the
// exam's start answered though not listed.
template <typename E>
void AdicionaPacienteSimples(TTabela<E>& t, int grupo, int grupoNaoListado)
{
    // The patient's name, age and sex come first because the order of the calls is the order of
    // the list. The pressure exams do not use this block: their table has its own weight, height
    // and mass index, with other masks and with a unit after the index.
    AdicionaPaciente(t, grupo);
    t.Adiciona(grupo, QStringLiteral("Peso"),
               [](const TExame& e) { return Numero(e.PegaPeso(), "#.##") + QStringLiteral(" Kg"); });
    t.Adiciona(grupo, QStringLiteral("Altura"),
               [](const TExame& e) { return Numero(e.PegaAltura(), "#") + QStringLiteral(" cm"); });
    t.Adiciona(grupo, QStringLiteral("Índice de Massa Corporal"),
               [](const TExame& e) { return Numero(e.PegaIMC(), "#.##"); });
    // Goes to a separate group that the list functions of these two exams do not ask for. Its
    // marker is still found by Valor. The pressure exams have a variable of the same name, but
    // there it is listed and written by HoraEData.
    t.Adiciona(grupoNaoListado, QStringLiteral("Início do exame - data e hora"),
               [](const TExame& e) { return datahora::FormataDataHora(e.PegaDataExame()); });
}

// ---------------------------------------------------------------- ambulatory and home exams

enum : int { MRPAExame, MRPATotal, MRPAAmbulatorial, MRPAVigilia, MRPASono, MRPANaoListada };

using TValorPeriodo = std::function<QString(const TMediaMedidas&)>;

// Binds a getter to its text form, giving a function that works on whichever period it is handed.
// The getter is captured as a member pointer, so one function serves the total, awake and sleep
// blocks alike.
TValorPeriodo Inteiro(int (TMediaMedidas::*pega)() const)
{
    return [pega](const TMediaMedidas& m) { return variaveis::FormataInteiro((m.*pega)()); };
}

// Same binding for the getters that return a moment; the parameter type keeps a numeric getter
// from being passed here by mistake.
TValorPeriodo Momento(TDateTime (TMediaMedidas::*pega)() const)
{
    return [pega](const TMediaMedidas& m) { return variaveis::FormataMomento((m.*pega)()); };
}

// For the float getters, whose result must already be on the scale of 0 to 100, since only a
// percent sign is added.
TValorPeriodo Percentual(float (TMediaMedidas::*pega)() const)
{
    return [pega](const TMediaMedidas& m) { return variaveis::FormataPercentual((m.*pega)()); };
}

// One statistic with its name in each of the three blocks. The names are written out in full
// because they do not follow from one another by a fixed rule: a limit can say FC in the total
// block and FP in the others. They also decide the markers, so changing a letter changes the
// marker, and a text holding the earlier one gets an empty answer.
struct TAtributoPeriodo {
    const char* total;
    const char* vigilia;
    const char* sono;
    TValorPeriodo valor;
};

// The period attributes, in list order, with the name of each block.
const std::vector<TAtributoPeriodo>& AtributosPeriodo()
{
    // Each row yields three variables, so the 36 rows here make 108. A new row appears at the same
    // place in all three blocks. The names and the getters use different abbreviations: PAM names
    // read the MAP getters, and FP names read the FC getters. The literals are read as UTF-8 when
    // the table is built.
    static const std::vector<TAtributoPeriodo> atributos = {
        {"Limites SUPERIOR de PAS para o período Total",
         "Limites SUPERIOR de PAS para o o período de Vigília",
         "Limites SUPERIOR de PAS para o período de Sono",
         Inteiro(&TMediaMedidas::PegaMaiorLimitePAS)},
        {"Limites SUPERIOR de PAD para o período Total",
         "Limites SUPERIOR de PAD para o período de Vigília",
         "Limites SUPERIOR de PAD para o período de Sono",
         Inteiro(&TMediaMedidas::PegaMaiorLimitePAD)},
        {"Limites SUPERIOR de FC para o período Total",
         "Limites SUPERIOR de FP para o período de Vigília",
         "Limites SUPERIOR de FP para o período de Sono",
         Inteiro(&TMediaMedidas::PegaMaiorLimiteFC)},
        {"Limites INFERIOR de PAS para o período Total",
         "Limites INFERIOR de PAS para o período de Vigília",
         "Limites INFERIOR de PAS para o período de Sono",
         Inteiro(&TMediaMedidas::PegaMenorLimitePAS)},
        {"Limites INFERIOR de PAD para o período Total",
         "Limites INFERIOR de PAD para o período de Vigília",
         "Limites INFERIOR de PAD para o período de Sono",
         Inteiro(&TMediaMedidas::PegaMenorLimitePAD)},
        {"Limites INFERIOR de FC para o período Total",
         "Limites INFERIOR de FP para o período de Vigília",
         "Limites INFERIOR de FP para o período de Sono",
         Inteiro(&TMediaMedidas::PegaMenorLimiteFC)},
        {"Valor máximo de PAS Total",
         "Valor máximo de PAS Vigília",
         "Valor máximo de PAS Sono",
         Inteiro(&TMediaMedidas::PegaMaiorPAS)},
        {"Hora e dia do valor máximo de PAS Total",
         "Hora e dia do valor máximo de PAS Vigília",
         "Hora e dia do valor máximo de PAS Sono",
         Momento(&TMediaMedidas::PegaHoraMaiorPAS)},
        {"Valor máximo de PAD Total",
         "Valor máximo de PAD Vigília",
         "Valor máximo de PAD Sono",
         Inteiro(&TMediaMedidas::PegaMaiorPAD)},
        {"Hora e dia do valor máximo de PAD Total",
         "Hora e dia do valor máximo de PAD Vigília",
         "Hora e dia do valor máximo de PAD Sono",
         Momento(&TMediaMedidas::PegaHoraMaiorPAD)},
        {"Valor máximo de PAM Total",
         "Valor máximo de PAM Vigília",
         "Valor máximo de PAM Sono",
         Inteiro(&TMediaMedidas::PegaMaiorMAP)},
        {"Hora e dia do valor máximo de PAM Total",
         "Hora e dia do valor máximo de PAM Vigília",
         "Hora e dia do valor máximo de PAM Sono",
         Momento(&TMediaMedidas::PegaHoraMaiorMAP)},
        {"Valor máximo de FP Total",
         "Valor máximo de FC Vigília",
         "Valor máximo de FP Sono",
         Inteiro(&TMediaMedidas::PegaMaiorFC)},
        {"Hora e dia do valor máximo de FP Total",
         "Hora e dia do valor máximo de FP Vigília",
         "Hora e dia do valor máximo de FP Sono",
         Momento(&TMediaMedidas::PegaHoraMaiorFC)},
        {"Valor Mínimo de PAS Total",
         "Valor Mínimo de PAS Vigília",
         "Valor Mínimo de PAS Sono",
         Inteiro(&TMediaMedidas::PegaMenorPAS)},
        {"Hora e dia do valor mínimo de PAS Total",
         "Hora e dia do valor mínimo de PAS Vigília",
         "Hora e dia do valor mínimo de PAS Sono",
         Momento(&TMediaMedidas::PegaHoraMenorPAS)},
        {"Valor Mínimo de PAD Total",
         "Valor Mínimo de PAD Vigília",
         "Valor Mínimo de PAD Sono",
         Inteiro(&TMediaMedidas::PegaMenorPAD)},
        {"Hora e dia do valor mínimo de PAD Total",
         "Hora e dia do valor mínimo de PAD Vigília",
         "Hora e dia do valor mínimo de PAD Sono",
         Momento(&TMediaMedidas::PegaHoraMenorPAD)},
        {"Valor Mínimo de PAM Total",
         "Valor Mínimo de PAM Vigília",
         "Valor Mínimo de PAM Sono",
         Inteiro(&TMediaMedidas::PegaMenorMAP)},
        {"Hora e dia do valor mínimo de PAM Total",
         "Hora e dia do valor mínimo de PAM Vigília",
         "Hora e dia do valor mínimo de PAM Sono",
         Momento(&TMediaMedidas::PegaHoraMenorMAP)},
        {"Valor Mínimo de FP Total",
         "Valor Mínimo de FP Vigília",
         "Valor Mínimo de FP Sono",
         Inteiro(&TMediaMedidas::PegaMenorFC)},
        {"Hora e dia do valor mínimo de FP Total",
         "Hora e dia do valor mínimo de FP Vigília",
         "Hora e dia do valor mínimo de FP Sono",
         Momento(&TMediaMedidas::PegaHoraMenorFC)},
        {"Média PAS Total",
         "Média PAS Vigília",
         "Média PAS Sono",
         Inteiro(&TMediaMedidas::PegaMediaPAS)},
        {"Média PAD Total",
         "Média PAD Vigília",
         "Média PAD Sono",
         Inteiro(&TMediaMedidas::PegaMediaPAD)},
        {"Média PAM Total",
         "Média PAM Vigília",
         "Média PAM Sono",
         Inteiro(&TMediaMedidas::PegaMediaMAP)},
        {"Média PP Total",
         "Média PP Vigília",
         "Média PP Sono",
         Inteiro(&TMediaMedidas::PegaMediaPP)},
        {"Média FP Total",
         "Média FP Vigília",
         "Média FP Sono",
         Inteiro(&TMediaMedidas::PegaMediaFC)},
        {"Distribuição Percentual Acima dos Limites PAD Total",
         "Distribuição Percentual Acima dos Limites PAD Vigília",
         "Distribuição Percentual Acima dos Limites PAD Sono",
         Percentual(&TMediaMedidas::PegaCargaPADAlta)},
        {"Distribuição Percentual Acima dos Limites PAS Total",
         "Distribuição Percentual Acima dos Limites PAS Vigília",
         "Distribuição Percentual Acima dos Limites PAS Sono",
         Percentual(&TMediaMedidas::PegaCargaPASAlta)},
        {"Distribuição Percentual Acima dos Limites FP Total",
         "Distribuição Percentual Acima dos Limites FP Vigília",
         "Distribuição Percentual Acima dos Limites FP Sono",
         Percentual(&TMediaMedidas::PegaCargaFCAlta)},
        {"Distribuição Percentual Dentro dos Limites PAD Total",
         "Distribuição Percentual Dentro dos Limites PAD Vigília",
         "Distribuição Percentual Dentro dos Limites PAD Sono",
         Percentual(&TMediaMedidas::PegaCargaPAD)},
        {"Distribuição Percentual Dentro dos Limites PAS Total",
         "Distribuição Percentual Dentro dos Limites PAS Vigília",
         "Distribuição Percentual Dentro dos Limites PAS Sono",
         Percentual(&TMediaMedidas::PegaCargaPAS)},
        {"Distribuição Percentual Dentro dos Limites FP Total",
         "Distribuição Percentual Dentro dos Limites FP Vigília",
         "Distribuição Percentual Dentro dos Limites FP Sono",
         Percentual(&TMediaMedidas::PegaCargaFC)},
        {"Distribuição Percentual Abaixo dos Limites PAD Total",
         "Distribuição Percentual Abaixo dos Limites PAD Vigília",
         "Distribuição Percentual Abaixo dos Limites PAD Sono",
         Percentual(&TMediaMedidas::PegaCargaPADBaixa)},
        {"Distribuição Percentual Abaixo dos Limites PAS Total",
         "Distribuição Percentual Abaixo dos Limites PAS Vigília",
         "Distribuição Percentual Abaixo dos Limites PAS Sono",
         Percentual(&TMediaMedidas::PegaCargaPASBaixa)},
        {"Distribuição Percentual Abaixo dos Limites FP Total",
         "Distribuição Percentual Abaixo dos Limites FP Vigília",
         "Distribuição Percentual Abaixo dos Limites FP Sono",
         Percentual(&TMediaMedidas::PegaCargaFCBaixa)},
    };
    return atributos;
}

// Period statistics of a block: the total period is item 0; the awake and
// sleep blocks take the first later item of their period type.
const TMediaMedidas* PeriodoTotal(const TExameMRPA& e)
{
    // Found by position alone, its type is not looked at. An exam without periods gives null,
    // which the callers turn into an empty text.
    return e.PegaPeriodos().PegaQuantidade() > 0 ? e.PegaPeriodo(0) : nullptr;
}

// Returns a finder for one period type, to be run later on each exam. With the periods total,
// awake, sleep, awake, the finder for awake gives item 1 and ignores item 3. The search starts at
// 1, so the total period is not returned whatever its type says. Null means that the exam has no
// such period.
std::function<const TMediaMedidas*(const TExameMRPA&)> PeriodoDoTipo(int tipo)
{
    return [tipo](const TExameMRPA& e) -> const TMediaMedidas* {
        for (int i = 1; i < e.PegaPeriodos().PegaQuantidade(); ++i)
            if (e.PegaPeriodo(i)->PegaTipoPeriodo() == tipo)
                return e.PegaPeriodo(i);
        return nullptr;
    };
}

// 'nome' points to a member of TAtributoPeriodo and so selects the column of names, while
// 'periodo' selects the statistics. Nothing ties the two together: a call must pass the pair of
// the same block, or sleep values would be shown under awake names.
void AdicionaBloco(TTabela<TExameMRPA>& t, int grupo, const char* TAtributoPeriodo::*nome,
                   const std::function<const TMediaMedidas*(const TExameMRPA&)>& periodo)
{
    // Adds a variable for every attribute, in the order of the attribute list, all in the same
    // group.
    for (const TAtributoPeriodo& a : AtributosPeriodo()) {
        // an exam without a period of the block has no value for it
        t.Adiciona(grupo, QString::fromUtf8(a.*nome), [periodo, valor = a.valor](const TExameMRPA& e) {
            // The period is looked up at each evaluation, as it belongs to the exam passed in and
            // the table serves all exams. The finder and the formatter are captured by copy,
            // because the 'periodo' parameter may be a temporary that is gone once the table is
            // built.
            const TMediaMedidas* p = periodo(e);
            return p ? valor(*p) : QString();
        });
    }
}

// The order of the calls is what the user sees in the list: exam data, total period, ambulatory
// results, awake, sleep. The group given to each call only decides whether an exam type lists it.
// Moving a call changes the list but no marker.
TTabela<TExameMRPA> MontaTabelaMRPA()
{
    TTabela<TExameMRPA> t;
    AdicionaPaciente(t, MRPAExame);
    t.Adiciona(MRPAExame, QStringLiteral("Peso"),
               [](const TExameMRPA& e) { return Numero(e.PegaPeso(), "0.00") + QStringLiteral(" kg"); });
    t.Adiciona(MRPAExame, QStringLiteral("Altura"),
               [](const TExameMRPA& e) { return Numero(e.PegaAltura(), "0") + QStringLiteral(" cm"); });
    t.Adiciona(MRPAExame, QStringLiteral("Índice de Massa Corporal"),
               [](const TExameMRPA& e) { return Numero(e.PegaIMC(), "0.00") + QStringLiteral(" kg/m²"); });
    // An exam may have no protocol; the text is then empty.
    t.Adiciona(MRPAExame, QStringLiteral("Protocolo usado"), [](const TExameMRPA& e) {
        return e.PegaProtocolo() ? e.PegaProtocolo()->PegaNome() : QString();
    });
    t.Adiciona(MRPAExame, QStringLiteral("Total de medidas"),
               [](const TExameMRPA& e) { return QString::number(e.PegaTotalMedidas()); });
    t.Adiciona(MRPAExame, QStringLiteral("Números de medidas válidas total"),
               [](const TExameMRPA& e) { return QString::number(e.PegaTotalMedidasValidas()); });
    t.Adiciona(MRPAExame, QStringLiteral("Número de medidas inválidas total"),
               [](const TExameMRPA& e) { return QString::number(e.PegaTotalMedidasInvalidas()); });
    t.Adiciona(MRPAExame, QStringLiteral("Percentual válido total"),
               [](const TExameMRPA& e) { return Numero(e.PegaPercentualMedidasValidas(), "0.00") + u'%'; });
    // The number is the same getter for both kinds of exam and only the unit depends on the type:
    // 24 reads "24 Horas" for an ambulatory exam, and 5 reads "5 Dias" for the other.
    t.Adiciona(MRPAExame, QStringLiteral("Duração do exame"), [](const TExameMRPA& e) {
        return QString::number(e.PegaTempoMonitorizacao())
               + (EhTipoAmbulatorial(e.PegaTipoExame()) ? QStringLiteral(" Horas") : QStringLiteral(" Dias"));
    });
    t.Adiciona(MRPAExame, QStringLiteral("Início do exame - data e hora"),
               [](const TExameMRPA& e) { return HoraEData(e.PegaDataExame()); });
    t.Adiciona(MRPAExame, QStringLiteral("Término do exame - data e hora"),
               [](const TExameMRPA& e) { return HoraEData(e.PegaDataFinalExame()); });

    // The name column and the finder are those of the total period. This is the one period block
    // that is listed for both kinds of exam.
    AdicionaBloco(t, MRPATotal, &TAtributoPeriodo::total, PeriodoTotal);

    // A dipping or surge that could not be computed reads as on the screen:
    // its marker value is no number a report may print.
    t.Adiciona(MRPAAmbulatorial, QStringLiteral("Descenso do sono PAS"),
               [](const TExameMRPA& e) { return FormataCalculado(e.PegaDescensoPAS(), QStringLiteral("0.00"), QStringLiteral("%")); });
    t.Adiciona(MRPAAmbulatorial, QStringLiteral("Descenso do sono PAD"),
               [](const TExameMRPA& e) { return FormataCalculado(e.PegaDescensoPAD(), QStringLiteral("0.00"), QStringLiteral("%")); });
    t.Adiciona(MRPAAmbulatorial, QStringLiteral("Descenso do sono PAM"),
               [](const TExameMRPA& e) { return FormataCalculado(e.PegaDescensoPAM(), QStringLiteral("0.00"), QStringLiteral("%")); });
    t.Adiciona(MRPAAmbulatorial, QStringLiteral("Descenso do sono FP"),
               [](const TExameMRPA& e) { return FormataCalculado(e.PegaDescensoFC(), QStringLiteral("0.00"), QStringLiteral("%")); });
    // The suffix carries its own leading space, and it is left off together with the number when
    // the value is a marker.
    t.Adiciona(MRPAAmbulatorial, QStringLiteral("Ascensão Matinal"),
               [](const TExameMRPA& e) { return FormataCalculado(e.PegaAscensaoPAS(), QStringLiteral("0"), QStringLiteral(" mmHg")); });
    t.Adiciona(MRPAAmbulatorial, QStringLiteral("Inclinação Reta IARA"),
               [](const TExameMRPA& e) { return Numero(e.PegaIARA(), "0.###"); });
    t.Adiciona(MRPAAmbulatorial, QStringLiteral("IARA R2"),
               [](const TExameMRPA& e) { return Numero(e.PegaIARAR2(), "0.00"); });

    // These blocks are listed for ambulatory exams only, but their markers are looked up for any
    // exam in this table. One without awake or sleep periods answers with empty texts.
    AdicionaBloco(t, MRPAVigilia, &TAtributoPeriodo::vigilia, PeriodoDoTipo(TTipoPeriodo::Vigilia));
    AdicionaBloco(t, MRPASono, &TAtributoPeriodo::sono, PeriodoDoTipo(TTipoPeriodo::Sono));

    // minima of the total period under names without the period word
    const std::pair<const char*, int (TMediaMedidas::*)() const> minimos[] = {
        {"Valor Mínimo de PAS", &TMediaMedidas::PegaMenorPAS},
        {"Valor Mínimo de PAD", &TMediaMedidas::PegaMenorPAD},
        {"Valor Mínimo de PAM", &TMediaMedidas::PegaMenorMAP},
        {"Valor Mínimo de FP", &TMediaMedidas::PegaMenorFC},
    };
    // "Valor Mínimo de PAS" answers the same text as "Valor Mínimo de PAS Total", as both read
    // PegaMenorPAS of item 0. The formatter is made in the capture itself, because capturing the
    // structured binding 'pega' directly is not allowed before C++20.
    for (const auto& [nome, pega] : minimos) {
        t.Adiciona(MRPANaoListada, QString::fromUtf8(nome), [valor = Inteiro(pega)](const TExameMRPA& e) {
            const TMediaMedidas* p = PeriodoTotal(e);
            return p ? valor(*p) : QString();
        });
    }
    return t;
}

// The local static is built by the first call and the language makes that initialization run once,
// even with several threads. Callers get a const reference, so the table does not change
// afterwards.
const TTabela<TExameMRPA>& TabelaMRPA()
{
    static const TTabela<TExameMRPA> tabela = MontaTabelaMRPA();
    return tabela;
}

// ---------------------------------------------------------------- ankle-brachial index

enum : int { ITBPaciente, ITBBraquial, ITBTibialPediosa, ITBTornozelo, ITBIndices, ITBNaoListada };

// Group numbers restart at 0 in each enum, so ITBPaciente and MRPAExame are both 0. They are plain
// integers: a constant of another exam's enum would compile here and land in whichever group has
// that number.
TTabela<TExameITB> MontaTabelaITB()
{
    TTabela<TExameITB> t;
    AdicionaPacienteSimples(t, ITBPaciente, ITBNaoListada);
    // pressures of every site are answered whatever the measuring method
    const std::pair<int, std::pair<const char*, int (TExameITB::*)() const>> pressoes[] = {
        {ITBBraquial, {"PAS braquial direita", &TExameITB::PegaPASBraquialDireita}},
        {ITBBraquial, {"PAS braquial esquerda", &TExameITB::PegaPASBraquialEsquerda}},
        {ITBTibialPediosa, {"PAS tibial direita", &TExameITB::PegaPASTibialDireita}},
        {ITBTibialPediosa, {"PAS tibial esquerda", &TExameITB::PegaPASTibialEsquerda}},
        {ITBTibialPediosa, {"PAS pediosa direita", &TExameITB::PegaPASPediosaDireita}},
        {ITBTibialPediosa, {"PAS pediosa esquerda", &TExameITB::PegaPASPediosaEsquerda}},
        {ITBTornozelo, {"PAS tornozelo direito", &TExameITB::PegaPASTornozeloDireito}},
        {ITBTornozelo, {"PAS tornozelo esquerdo", &TExameITB::PegaPASTornozeloEsquerdo}},
    };
    // The row gives the group, so the sites of one method can be listed without those of the
    // other.
    for (const auto& [grupo, variavel] : pressoes) {
        // Copied to a plain variable because the lambda below cannot capture a structured binding
        // before C++20. The copy is a member pointer and does not refer to the local array.
        const auto pega = variavel.second;
        t.Adiciona(grupo, QString::fromUtf8(variavel.first),
                   [pega](const TExameITB& e) { return Numero((e.*pega)(), "#"); });
    }
    // An index of 0 or less gives an empty text rather than a formatted zero. The left side
    // follows the same rule.
    t.Adiciona(ITBIndices, QStringLiteral("ITB direito"), [](const TExameITB& e) {
        return e.PegaITBDireito() > 0 ? Numero(e.PegaITBDireito(), "0.00") : QString();
    });
    t.Adiciona(ITBIndices, QStringLiteral("ITB esquerdo"), [](const TExameITB& e) {
        return e.PegaITBEsquerdo() > 0 ? Numero(e.PegaITBEsquerdo(), "0.00") : QString();
    });
    // Result type 0 selects the right side and any other value the left. With 0.95 on the right
    // and 1.10 on the left, type 1 gives the 1.10.
    t.Adiciona(ITBIndices, QStringLiteral("ITB selecionado"), [](const TExameITB& e) {
        return Numero(e.PegaTipoResultado() != 0 ? e.PegaITBEsquerdo() : e.PegaITBDireito(), "0.00");
    });
    return t;
}

const TTabela<TExameITB>& TabelaITB()
{
    static const TTabela<TExameITB> tabela = MontaTabelaITB();
    return tabela;
}

// ---------------------------------------------------------------- renal function

enum : int { AFRPaciente, AFRResultados, AFRNaoListada };

// The results are described by rows instead of separate calls because they differ only in name,
// getter, mask and unit, and share the rule for zero.
TTabela<TExameAFR> MontaTabelaAFR()
{
    TTabela<TExameAFR> t;
    AdicionaPacienteSimples(t, AFRPaciente, AFRNaoListada);
    // a result of 0 (not entered or not computed) shows as a dash
    const struct {
        const char* nome;
        // The getters return float, and the value is widened to double only when Numero formats
        // it.
        float (TExameAFR::*pega)() const;
        const char* mascara;
        // Begins with the space that separates it from the number. It is read as Latin-1, unlike
        // 'nome', which is read as UTF-8, so it must stay plain ASCII to be right in both.
        const char* unidade;
    } resultados[] = {
        {"RFG em MDRD", &TExameAFR::PegaResultadoMDRD, "0.#", " (ml/min/1.73 m2)"},
        {"RFG em COCKCROFT", &TExameAFR::PegaResultadoCockroft, "0.#", " (ml/min)"},
        {"RFG em SANAKA", &TExameAFR::PegaResultadoSanaka, "0.#", " (ml/min)"},
        {"Creatinina", &TExameAFR::PegaCreatinina, "0.00", " (mg/dL)"},
        {"Albumina", &TExameAFR::PegaAlbumina, "0.00", " (g/dL)"},
    };
    for (const auto& r : resultados) {
        // The row is captured by copy, since the array is gone when this function returns. The
        // pointers inside the copy stay valid because they refer to string literals.
        t.Adiciona(AFRResultados, QString::fromUtf8(r.nome), [r](const TExameAFR& e) {
            const float v = (e.*r.pega)();
            // Only an exact 0 counts as absent, and the dash then stands alone without the unit. A
            // creatinine of 1.2 is formatted with two decimals and followed by " (mg/dL)".
            return v == 0 ? QStringLiteral(" ---- ") : Numero(v, r.mascara) + QString::fromLatin1(r.unidade);
        });
    }
    return t;
}

const TTabela<TExameAFR>& TabelaAFR()
{
    static const TTabela<TExameAFR> tabela = MontaTabelaAFR();
    return tabela;
}

} // namespace

namespace variaveis {

// Decides only what is offered for choice. For a type that is not ambulatory the awake, sleep and
// dipping names are left out, while ValorMRPA goes on answering their markers.
QStringList ListaMRPA(int tipoExame)
{
    if (EhTipoAmbulatorial(tipoExame))
        return TabelaMRPA().Nomes({MRPAExame, MRPATotal, MRPAAmbulatorial, MRPAVigilia, MRPASono});
    return TabelaMRPA().Nomes({MRPAExame, MRPATotal});
}

// Method 0 offers the tibial and pedal pressures, any other the ankle ones. The patient, brachial
// and index groups are in both lists. The names keep the table's order, so the indices come last
// either way.
QStringList ListaITB(int metodoMedida)
{
    if (metodoMedida != 0)
        return TabelaITB().Nomes({ITBPaciente, ITBBraquial, ITBTornozelo, ITBIndices});
    return TabelaITB().Nomes({ITBPaciente, ITBBraquial, ITBTibialPediosa, ITBIndices});
}

// There is one fixed list, as no type or method changes what this exam offers. The exam's start is
// the only variable left out.
QStringList ListaAFR() { return TabelaAFR().Nomes({AFRPaciente, AFRResultados}); }

// The exam's type is not consulted here. The marker has to be passed whole, with its delimiters
// and in the form used by the table.
QString ValorMRPA(const TExameMRPA& exame, const QString& marcador) { return TabelaMRPA().Valor(exame, marcador); }
QString ValorITB(const TExameITB& exame, const QString& marcador) { return TabelaITB().Valor(exame, marcador); }
QString ValorAFR(const TExameAFR& exame, const QString& marcador) { return TabelaAFR().Valor(exame, marcador); }

// This formatter and the two below are the ones the period functions above call, so a change here
// alters the text of every period variable of that kind.
QString FormataInteiro(int valor) { return QString::number(valor); }
// Puts a preposition before the moment, giving "às hh:mm de dd/mm/yyyy". The start and end of the
// exam use HoraEData directly and have no such word.
QString FormataMomento(TDateTime momento) { return QStringLiteral("às ") + HoraEData(momento); }
// The value is not multiplied: 12.5 reads as twelve and a half percent, with two decimals.
QString FormataPercentual(float valor) { return Numero(valor, "0.00") + u'%'; }

} // namespace variaveis
