#pragma once
// The report templates of the program and where they are found.
#include <QString>
#include <QStringList>

namespace modelos {
inline const QString kPrincipal = QStringLiteral("Pressoria.Rel");
inline const QString kSimples = QStringLiteral("PressoriaSimples.Rel");
inline const QString kTelemedicina = QStringLiteral("PressoriaTelemedicina.Rel");
inline const QString kITB = QStringLiteral("PressoriaITB.Rel");
inline const QString kAFR = QStringLiteral("PressoriaAFR.Rel");
inline const QString kDiario = QStringLiteral("PressoriaDiario.Rel");
inline const QString kGerencial = QStringLiteral("PressoriaRelatorioGerencial.Rel");

QStringList Todos();
// "Relatorios/" beside the program file; when the program runs from the
// build tree (no such folder), the source tree's resources/Relatorios/.
// Ends with "/".
QString PastaPadrao();
}
