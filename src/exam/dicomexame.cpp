/*
 * Turns a recorder identity and the configured root into a Study Instance UID, reads worklist
 * weight and height strictly, and readies patient names for DICOM. Bad numbers raise instead of
 * becoming zero, and names cross the database as UTF-8 bytes both ways.
 */
#include "exam/dicomexame.h"

#include "exam/examemrpa.h"
#include "platform/registro.h"
#include "platform/uid.h"
#include "store/db/banco.h"

#include <cmath>
#include <stdexcept>

namespace {

// The text with its last "," or "." as the decimal mark; false when the
// text has no mark. Any other mark stays, so "1.234,5" is no number.
bool LeNumeroWorklist(const QString& texto, const char* campo, double& valor)
{
    QString t = texto.trimmed();
    // Only the later mark is rewritten: "1,72" becomes "1.72", while "1.234,5" becomes "1.234.5",
    // which the conversion rejects.
    const qsizetype marca = qMax(t.lastIndexOf(u','), t.lastIndexOf(u'.'));
    if (marca >= 0)
        t[marca] = u'.';
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || t.contains(u','))
        throw std::runtime_error(QStringLiteral("O valor \"%1\" informado para %2 não é um número válido.")
                                     .arg(texto, QString::fromUtf8(campo))
                                     .toStdString());
    valor = v;
    return marca >= 0;
}

} // namespace

QString SerialParaStudyInstanceUID(const QString& gravador)
{
    QString serial;
    // Plain ASCII digits only, leading zeros included: "3SN-0451" gives "0451", and an empty
    // identity gives an empty serial.
    for (const QChar c : gravador.mid(1))
        if (c >= u'0' && c <= u'9')
            serial += c;
    return serial;
}

QString RaizUIDConfigurada()
{
    TRegistro registro;
    if (!registro.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Instalacao"), false))
        return QString();
    return registro.LeTexto(QStringLiteral("RaizUID")).trimmed();
}

QString MontaStudyInstanceUID(const QString& gravador, const QString& raiz)
{
    return uid::GeraUID(raiz, SerialParaStudyInstanceUID(gravador));
}

void GeraStudyInstanceUID(TExameMRPA& exame)
{
    exame.AjustaDcmStudyInstanceUID(MontaStudyInstanceUID(exame.PegaGravador(), RaizUIDConfigurada()));
}

void ConvertePesoAlturaWorklist(const QString& textoPeso, float& peso, const QString& textoAltura, float& altura)
{
    // both texts are read before either number changes
    double novaAltura = altura, novoPeso = peso;
    if (!textoAltura.trimmed().isEmpty()) {
        // The mark decides the unit: "1,72" is metres and gives 172, "172" is taken as it stands.
        if (LeNumeroWorklist(textoAltura, "a altura", novaAltura))
            novaAltura *= 100.0;
    }
    if (!textoPeso.trimmed().isEmpty())
        LeNumeroWorklist(textoPeso, "o peso", novoPeso);
    // Reached only when neither text raised, so a bad weight cannot leave a new height behind.
    altura = float(novaAltura);
    peso = float(novoPeso);
}

QString NomeDicomDoCadastro(const QString& nome)
{
    QString r = nome;
    for (QChar& c : r)
        if (c == u'\\' || c == u'^' || c == u'=')
            c = u' ';
    return r;
}

void AjustaParametroNomeDicom(db::TParametro& parametro, const QString& nome) { parametro.AjustaBytes(nome.toUtf8()); }

QString NomeDicomDoCampo(const db::TCampo& campo) { return QString::fromUtf8(campo.ComoBytes()); }
