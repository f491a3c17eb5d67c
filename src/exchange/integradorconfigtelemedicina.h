#pragma once
// The rules of the telemedicine settings window: what its controls show
// when it opens and what they store on "OK". It works on the settings
// dialog's copy of the four values, never on the settings object itself.
#include "settings/configuracaotelemedicina.h"

#include <QString>

class TConfigTelemedicina {
public:
    explicit TConfigTelemedicina(TValoresTelemedicina& valores) : m_valores(valores) {}

    // Input mask of the modality: two letters required, two more allowed,
    // all shown in upper case.
    static QString MascaraModality() { return QStringLiteral(">AAaa"); }

    // The controls' state: the ticked operation (0 "Normal", 1 "Telemedicina
    // - central", 2 "Telemedicina - ponto remoto"), the modality text and
    // the two check boxes.
    int Operacao = 0;
    QString Modality;
    bool AssociarWorklist = false;
    bool LerOndas = false;

    // From the values; an operation mode outside 0..2 leaves the ticked
    // button as it is.
    void CarregaConfiguracao();
    // Into the values: the modality without surrounding blanks, in capitals.
    void GravaConfiguracao();

private:
    TValoresTelemedicina& m_valores;
};
