/*
 * Works out ages in whole years from calendar dates; the exam's version takes the patient's birth
 * date and the exam date, and raises without a patient.
 */
#include "exam/exame.h"

#include "store/paciente.h"

#include <stdexcept>

int CalculaIdade(TDateTime nascimento, TDateTime data)
{
    const QDate n = datahora::ParaQDate(nascimento);
    const QDate d = datahora::ParaQDate(data);
    int idade = d.year() - n.year();
    // Born 20/05/1980, examined 19/05/2020: 40 less 1 gives 39.
    if (n.month() > d.month() || (n.month() == d.month() && n.day() > d.day()))
        --idade;
    return idade;
}

int TExame::PegaIdadePaciente() const
{
    if (!m_paciente)
        throw std::runtime_error("Não é possível calcular a idade: o exame não tem paciente.");
    return CalculaIdade(m_paciente->PegaDataNascimento(), PegaDataExame());
}
