#pragma once
// A KD5093 memory image: the 32 KB data block and the wave blocks behind
// it. Stored as text in tests/data/recorders, one item a line ("#" starts a
// comment):
//   blocos-onda: W        wave blocks (byte 0)
//   ondas: S              stored waves (byte 259)
//   medidas: N            reading records (byte 260)
//   inicio: dd/mm/yyyy hh:mm:ss   the exam start in the programming block
//   paciente: 171  /  exame: 58   the id texts
//   medida I[-J]: h m dPAS dPAM dPAD fc flags base iPAS iPAM iPAD
//                         record I (or I to J), decimal or 0x hexadecimal
//   onda I: n             wave I has n pressure samples (the others 0xFFFF);
//                         every other stored wave inside the area has 1024
//   HHHH: b0 b1 ...       raw bytes at a hexadecimal offset of the data block
#include "recorders/kd5093memoria.h"

#include <QByteArray>
#include <QString>

struct TImagemKD5093 {
    QByteArray dados = QByteArray(kd5093::kTamanhoDados, '\0');
    QByteArray ondas; // blocos-onda x 8192 bytes

    // Raises std::runtime_error on a missing file or a bad line.
    static TImagemKD5093 Le(const QString& arquivo);
    // A file of tests/data/recorders.
    static TImagemKD5093 LeDados(const QString& nome);
    // The same image naming these ids.
    TImagemKD5093 ComIdentificacao(int idPaciente, int idExame) const;

    kd5093::TDados Dados() const { return Span(dados); }
    kd5093::TDados Ondas() const { return Span(ondas); }
    static kd5093::TDados Span(const QByteArray& b)
    {
        return kd5093::TDados(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
    }
    // A wave of n pressure samples: cuff pressure falling from 180 mmHg
    // with the pulse oscillating over it.
    static QByteArray Onda(int amostras);
};
