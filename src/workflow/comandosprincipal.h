#pragma once
// The main window's handlers of the patient register, the patient page and
// the exam data page, without widgets: the pages call these with what the
// user did, and they ask the controllers and the screen states. Tests drive
// them with pages of their own.
#include "platform/datahora.h"

#include <QDate>
#include <QString>

namespace comandos {

// ---------------------------------------------------------------- patients

// "Novo Paciente" (button, register button, menu): empty fields, state 17.
void NovoPaciente();
// "Pacientes" and the menu "Abrir": the register.
void Pacientes();
// The register's "Ok": home.
void OkCadastro();
// "Editar Paciente" (and the grid's double click when it is enabled).
void EditarPaciente();
void ExcluirPaciente();
// The patient page's "Ok" and "Ok e Novo Exame"; "Cancelar".
void OkPaciente();
void OkENovoExame();
void CancelarPaciente();
// A birth date typed in the patient page: a date from 01/01/1900 to now;
// else "Data de nascimento inválida." and the focus back on it.
bool ValidaDataNascimento(const QString& texto);
// The register's rule alone: from 01/01/1900 to now.
bool DataNascimentoAceita(TDateTime data);
// The title click of the patients grid: sorted by that column.
void OrdenaPacientes(const QString& coluna);
// The search boxes: the first patient whose field starts with the text.
void LocalizaPorNome(const QString& texto);
void LocalizaPorNascimento(const QString& texto);
void LocalizaPorProntuario(const QString& texto);
// The exams of the selected patient.
void NovoExame();
void EditarExame();
void ExamesDuploClique();
void ExcluirExame();

// ---------------------------------------------------------------- exam data page

// A field of the page left (or a pick changed): the page into the exam.
void AtualizaExame();
void ProtocoloAlterado(const QString& nome);
// Leaving the weight or the height: the field formatted, the index, the
// exam updated. A value that is no number is refused with its message.
void SaidaPeso();
void SaidaAltura();
// "Peso" and "Altura" texts as the program writes them ("72,50" → "72,5");
// false when the text is no number.
bool FormataPeso(QString& texto);
bool FormataAltura(QString& texto);
// A text that compares greater than "0" character by character.
bool TextoPositivo(const QString& texto);
// A date clicked on the start-date calendar.
void DataInicioEscolhida(const QDate& data);
// A new ambulatory or home exam (status 0) offers to program its recorder:
// "Sim" runs the recorder start as "Inicializar Gravador" does.
void PerguntaInicializarGravador();
void OkExame();
void CancelarExame();
// "Salvar" (menu and button) and "Fechar".
void SalvarExame();
void FecharExame();
// "Enviar Laudo ao Integrador": the open exam's report to the ordering application.
void EnviarLaudoIntegrador();
// The exit of an ITB pressure field, a side choice.
void SaidaPressaoITB();
void LadoITB();

} // namespace comandos
