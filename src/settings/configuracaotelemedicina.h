#pragma once
// The four station settings of the telemedicine settings window (operation
// mode, DICOM modality, association with a worklist item, KD5093 waves). The
// settings dialog holds them as a copy with its other options: the window
// edits that copy, and only a confirmed settings dialog applies it.
//
// The window itself lives in a window library above this one; it is reached
// through the opener that the program registers at start.
#include <QString>
#include <functional>

class QObject;
class TConfiguracao;

struct TValoresTelemedicina {
    int Telemedicina = 0; // 0 normal, 1 central, 2 remote point
    QString ModalityDicom;
    bool AssociarWorklist = false;
    bool LerOndas = false;

    static TValoresTelemedicina De(const TConfiguracao& configuracao);
    // Through the settings' setters: modified only where a value changes.
    void AplicaEm(TConfiguracao& configuracao) const;
    bool operator==(const TValoresTelemedicina&) const = default;
};

// Shows the telemedicine settings window modally over 'dono' (the settings
// dialog) editing 'valores'; true when it was confirmed.
using TAbreConfigTelemedicina = std::function<bool(TValoresTelemedicina& valores, QObject* dono)>;
void AjustaAbreConfigTelemedicina(TAbreConfigTelemedicina abre);
// Shift+F11 of the settings dialog. Without a registered window nothing
// opens and the answer is false.
bool AbreConfigTelemedicina(TValoresTelemedicina& valores, QObject* dono);
