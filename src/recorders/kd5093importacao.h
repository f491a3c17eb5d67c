#pragma once
// The import of a KD5093 reading into its exam, from the data block and the
// wave blocks read (or from an image of them): find and open the exam the
// programming block names, build each reading's date and time from the
// exam start, attach the waves that were read, log what cannot be dated,
// and end the download through the exam workflow's call-backs.
#include "recorders/kd5093memoria.h"

#include <QString>

class TDestinoGravador;

// What one reading of the recorder gave.
struct TLeituraKD5093 {
    kd5093::TDados dados; // the 32 KB data block
    kd5093::TDados ondas; // the wave blocks read (may be empty)
    QString numeroSerie;
    QString firmware;
};

class TImportacaoKD5093 {
public:
    explicit TImportacaoKD5093(TDestinoGravador* destino);

    // Finds the exam the recorder names (or lets the user choose another),
    // opens it and, when it has readings, asks before replacing them.
    // False: TextoFinal() says why, and the exam got nothing.
    bool SelecionaPacienteExame(const TLeituraKD5093& leitura);
    // Adds every reading to the open exam, then records the recorder and
    // ends the download. False, with nothing added, when the exam start
    // the recorder holds is not a date and time.
    bool ImportaMedidas(const TLeituraKD5093& leitura, bool lerOndas);

    QString TextoFinal() const { return m_textoFinal; }
    // Readings skipped because their time does not exist.
    int PegaDescartadas() const { return m_descartadas; }

private:
    TDestinoGravador* m_destino;
    QString m_textoFinal;
    int m_descartadas = 0;
};

namespace kd5093 {
// The log of imports and of readings that could not be dated, in the
// shared-data folder: "Logs/CatchKD5093Errors.log".
QString ArquivoLog();
// Appends the text and a line end (CP1252), creating the folder when
// missing; nothing is written when the file cannot be opened.
void GravaLog(const QString& texto);
} // namespace kd5093
