// A report's files as DICOM objects: the PDF as Encapsulated PDF, each
// JPEG page as a Secondary Capture image whose JPEG data is kept as it is.
#include "exchange/dicom/vltdcm.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcvrobow.h>
#include <dcmtk/dcmdata/libi2d/i2d.h>
#include <dcmtk/dcmdata/libi2d/i2djpgs.h>
#include <dcmtk/dcmdata/libi2d/i2dplsc.h>

#include "exchange/dicom/textodicom.h"
#include "platform/uid.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace dicom {

namespace {

// The object's path: the input's, ".dcm" in place of its extension.
QString ArquivoDcm(const QString& entrada)
{
    const QFileInfo fi(entrada);
    // "exame.v2.pdf" gives "exame.v2.dcm", since only the last extension goes; a name without one
    // is kept whole. Inputs in one folder need different base names, or their objects would share
    // a path.
    const QString base = fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    return fi.dir().filePath(base + QStringLiteral(".dcm"));
}

QString SexoDicom(const QString& sexo)
{
    // Only the first character of the code text counts. One that is not M, F or O gives an empty
    // value, which PoeAtributos still writes, because Patient's Sex must be present even when
    // unknown.
    const QString s = CodigoDicom(sexo).left(1);
    return (s == u"M" || s == u"F" || s == u"O") ? s : QString();
}

void ValidaStudyInstanceUID(const QString& uid)
{
    // Both conversions call this before they read their input, so an invalid UID stops them before
    // any object is written. Blanks around the UID are tolerated here because PoeAtributos trims
    // them too.
    if (!uid::UIDValido(uid.trimmed()))
        throw EDicom(QStringLiteral("O Study Instance UID \"%1\" do exame não é um UID DICOM válido.").arg(uid));
}

// Writes texts into one item in a single character set. The set is chosen once from the free texts
// together, because an object declares one set for its texts. The item is held by reference and
// must outlive the writer.
class TEscritor {
public:
    TEscritor(DcmItem& item, const TAtributosDicom& a) : m_item(item)
    {
        m_conjunto = ConjuntoCaracteresPara({a.accessionNumber, a.nomePaciente, a.idPaciente, a.modality,
                                             a.medicoSolicitante, a.descricaoEstudo});
    }
    const QString& Conjunto() const { return m_conjunto; }
    void Poe(const DcmTagKey& tag, const QString& valor)
    {
        // An empty value still creates the element, with zero length, which is what type 2
        // attributes need. An element already there is replaced.
        const OFCondition c = m_item.putAndInsertString(tag, CodificaTexto(valor.trimmed(), m_conjunto).constData());
        if (c.bad())
            throw EDicom(QStringLiteral("Não foi possível montar o objeto DICOM (%1).").arg(QString::fromLatin1(c.text())));
    }
    // Optional attributes (type 3) are left out when there is no value.
    void PoeSeHouver(const DcmTagKey& tag, const QString& valor)
    {
        if (!valor.isEmpty())
            Poe(tag, valor);
    }

private:
    DcmItem& m_item;
    QString m_conjunto;
};

// Patient, study, series, equipment and instance attributes common to
// both kinds of object.
void PoeAtributos(DcmDataset& ds, const TAtributosDicom& a, const char* classeSop, const QString& modalityPadrao,
                  const QString& serie, int numeroInstancia, const QString& raizUID)
{
    TEscritor e(ds, a);
    // Declares the set this writer encodes with. The callers build a second writer from the same
    // attributes, so the texts they add later are in the same set.
    e.Poe(DCM_SpecificCharacterSet, e.Conjunto());
    e.Poe(DCM_SOPClassUID, QString::fromLatin1(classeSop));
    // Made anew on each call: converting the same file twice gives two different objects, not two
    // copies of one.
    e.Poe(DCM_SOPInstanceUID, vltDcmMakeUID(raizUID));
    // patient
    e.Poe(DCM_PatientName, a.nomePaciente);
    e.Poe(DCM_PatientID, a.idPaciente);
    e.Poe(DCM_PatientBirthDate, DataDicom(a.dataNascimento));
    e.Poe(DCM_PatientSex, SexoDicom(a.sexo));
    e.PoeSeHouver(DCM_PatientSize, NumeroDecimalDicom(a.altura));
    e.PoeSeHouver(DCM_PatientWeight, NumeroDecimalDicom(a.peso));
    // study
    e.Poe(DCM_StudyInstanceUID, a.studyInstanceUID.trimmed());
    e.Poe(DCM_StudyDate, DataDicom(a.dataEstudo));
    e.Poe(DCM_StudyTime, HoraDicom(a.horaEstudo));
    e.Poe(DCM_ReferringPhysicianName, a.medicoSolicitante);
    // Study ID and, below, Manufacturer are type 2: they must be present, though there is no value
    // to give.
    e.Poe(DCM_StudyID, QString());
    e.Poe(DCM_AccessionNumber, a.accessionNumber);
    e.PoeSeHouver(DCM_StudyDescription, a.descricaoEstudo.trimmed());
    // series and equipment
    e.Poe(DCM_Modality, a.modality.trimmed().isEmpty() ? modalityPadrao : CodigoDicom(a.modality));
    e.Poe(DCM_SeriesInstanceUID, serie);
    e.Poe(DCM_SeriesNumber, QStringLiteral("1"));
    e.Poe(DCM_Manufacturer, QString());
    e.Poe(DCM_ConversionType, QStringLiteral("WSD"));
    // instance
    e.Poe(DCM_InstanceNumber, QString::number(numeroInstancia));
    e.Poe(DCM_ContentDate, DataDicom(a.dataConteudo));
    e.Poe(DCM_ContentTime, HoraDicom(a.horaConteudo));
}

void Grava(DcmFileFormat& ff, const QString& arquivo, E_TransferSyntax ts)
{
    // The syntax must be the one the data set's content is already in, above all for JPEG pages,
    // whose pixel data is not re-encoded on saving.
    const OFCondition c = ff.saveFile(OFFilename(arquivo.toLocal8Bit().constData()), ts, EET_ExplicitLength,
                                      EGL_recalcGL, EPD_noChange, 0, 0, EWM_fileformat);
    if (c.bad()) {
        // A failed save may leave a partial file, which must not be taken for a finished object.
        QFile::remove(arquivo);
        throw EDicom(QStringLiteral("Não foi possível gravar o objeto DICOM \"%1\" (%2).")
                         .arg(arquivo, QString::fromLatin1(c.text())));
    }
}

// The series of the previous page's object.
QString SerieDe(const QString& dcmAnterior)
{
    // Reads the UID back from the object on disk, so the previous page must already be converted
    // and its file still be there.
    DcmFileFormat ff;
    OFString serie;
    if (ff.loadFile(OFFilename(dcmAnterior.toLocal8Bit().constData())).bad()
        || ff.getDataset()->findAndGetOFString(DCM_SeriesInstanceUID, serie).bad() || serie.empty())
        throw EDicom(QStringLiteral("Não foi possível ler a série da página anterior em \"%1\".").arg(dcmAnterior));
    return QString::fromLatin1(serie.c_str());
}

} // namespace

QString vltDcmMakeUID(const QString& raiz) { return uid::GeraUID(raiz); }

QString vltDcmPdf2Dcm(const QString& arquivoPdf, const TAtributosDicom& atributos, const QString& raizUID)
{
    ValidaStudyInstanceUID(atributos.studyInstanceUID);
    QFile f(arquivoPdf);
    if (!f.open(QIODevice::ReadOnly))
        throw EDicom(QStringLiteral("Não foi possível ler o arquivo PDF \"%1\".").arg(arquivoPdf));
    QByteArray pdf = f.readAll();
    // readers accept the header anywhere in the first 1024 bytes
    if (!pdf.left(1024).contains("%PDF-"))
        throw EDicom(QStringLiteral("O arquivo \"%1\" não é um PDF.").arg(arquivoPdf));
    // Taken before the padding: a PDF of 1001 bytes is stored as 1002, with 1001 as its length, so
    // a reader can drop the extra byte.
    const quint32 tamanho = quint32(pdf.size());
    if (pdf.size() % 2 != 0)
        pdf.append('\0'); // OB values have even length; the true length goes beside it

    DcmFileFormat ff;
    DcmDataset& ds = *ff.getDataset();
    // Each PDF is an object on its own: it opens a new series and is instance 1 of it.
    PoeAtributos(ds, atributos, UID_EncapsulatedPDFStorage, QStringLiteral("DOC"), vltDcmMakeUID(raizUID), 1,
                 raizUID);
    TEscritor e(ds, atributos);
    e.Poe(DCM_AcquisitionDateTime, QString());
    // States that the document itself may show who the patient is, so clearing the attributes
    // alone does not make it anonymous.
    e.Poe(DCM_BurnedInAnnotation, QStringLiteral("YES"));
    e.Poe(DCM_DocumentTitle, QString());
    // A sequence cannot be written as a text, so the writer does not serve here; the empty element
    // says that no coded title is given.
    ds.insertEmptyElement(DCM_ConceptNameCodeSequence);
    e.Poe(DCM_MIMETypeOfEncapsulatedDocument, QStringLiteral("application/pdf"));
    ds.putAndInsertUint32(DCM_EncapsulatedDocumentLength, tamanho);
    ds.putAndInsertUint8Array(DCM_EncapsulatedDocument, reinterpret_cast<const Uint8*>(pdf.constData()),
                              unsigned(pdf.size()));
    const QString saida = ArquivoDcm(arquivoPdf);
    Grava(ff, saida, EXS_LittleEndianExplicit);
    return saida;
}

QString vltDcmJpg2Dcm(const QString& arquivoJpg, const TAtributosDicom& atributos, int numeroPagina,
                      bool continuacao, const QString& dcmAnterior, const QString& raizUID)
{
    ValidaStudyInstanceUID(atributos.studyInstanceUID);
    if (!QFileInfo(arquivoJpg).isReadable())
        throw EDicom(QStringLiteral("Não foi possível ler a página \"%1\".").arg(arquivoJpg));
    // The first page opens the series and later pages join it, so a viewer shows the report as one
    // set ordered by instance number. With 'continuacao' false, 'dcmAnterior' is not read.
    const QString serie = continuacao ? SerieDe(dcmAnterior) : vltDcmMakeUID(raizUID);

    auto fonte = std::make_unique<I2DJpegSource>();
    fonte->setImageFile(arquivoJpg.toLocal8Bit().constData());
    auto saidaSC = std::make_unique<I2DOutputPlugSC>();
    Image2Dcm conversor;
    // The patient, study and series attributes only go in after the conversion, so the converter
    // is not asked to check for them.
    conversor.setValidityChecking(OFFalse);
    DcmDataset* gerado = nullptr;
    E_TransferSyntax ts = EXS_Unknown;
    // Wraps the JPEG stream without decoding it and reports in 'ts' the transfer syntax that
    // matches its compression. The same 'ts' must reach Grava.
    OFCondition c = conversor.convertFirstFrame(fonte.get(), saidaSC.get(), 1, gerado, ts);
    // Takes ownership at once, so the data set is freed even when an error is raised below.
    std::unique_ptr<DcmDataset> ds(gerado);
    if (c.good())
        c = conversor.updateLossyCompressionInfo(fonte.get(), 1, ds.get());
    if (c.bad() || !ds)
        throw EDicom(QStringLiteral("A página \"%1\" não é um JPEG que possa ir sem nova compressão (%2).")
                         .arg(arquivoJpg, QString::fromLatin1(c.text())));
    // Runs after the conversion so that these values replace those the converter put in, such as
    // its own instance UID.
    PoeAtributos(*ds, atributos, UID_SecondaryCaptureImageStorage, QStringLiteral("OT"), serie, numeroPagina,
                 raizUID);
    TEscritor e(*ds, atributos);
    e.Poe(DCM_PatientOrientation, QString());
    // Type 2C: a report page shows no paired body part, and a validator
    // that cannot tell the body part asks for the element all the same.
    e.Poe(DCM_Laterality, QString());
    ds->findAndDeleteElement(DCM_NumberOfFrames); // a single frame: not part of this image

    // The file object works on its own copy of the data set, so 'ds' remains the owner of the
    // original.
    DcmFileFormat ff(ds.get());
    const QString saida = ArquivoDcm(arquivoJpg);
    Grava(ff, saida, ts);
    return saida;
}

} // namespace dicom
