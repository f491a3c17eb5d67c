#pragma once
// A recorder memory image: pages 0 to 247, the serial-number block and the
// system data. Stored as text in tests/data/recorders: one line per page,
// "PP: b0 ... b15" (PP decimal, bytes hexadecimal), "serie: ..." and
// "sistema: ..." for the two blocks; "#" starts a comment; absent pages are
// zero.
#include "recorders/abpm04memoria.h"

#include <QString>
#include <array>

struct TImagemGravador {
    std::array<abpm04::TPagina, 248> paginas{};
    abpm04::TPagina serie{};
    abpm04::TPagina sistema{};

    // Raises std::runtime_error on a missing file or a bad line.
    static TImagemGravador Le(const QString& arquivo);
    // A file of tests/data/recorders.
    static TImagemGravador LeDados(const QString& nome);
    // The same memory with its measurement area moved to start at page
    // 'primeira' (configuration byte 1, byte 3 moved alike) and an
    // identification block naming these ids and year.
    TImagemGravador Posicionada(int primeira, int idPaciente, int idExame, int ano) const;
    // A page from "b0 b1 ..." (hexadecimal, up to 16).
    static abpm04::TPagina Bytes(const QString& texto);
};
