// Echo, worklist query and store on DCMTK's DcmSCU.
#include "exchange/dicom/vltdcm.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dimse.h>
#include <dcmtk/dcmnet/dul.h>
#include <dcmtk/dcmnet/dcmtrans.h>
#include <dcmtk/dcmnet/scu.h>
#include <dcmtk/oflog/oflog.h>

#include "exchange/dicom/textodicom.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace dicom {

namespace {

// Deadlines for the whole process, atomic because they may be read and changed from different
// threads. A client takes them when it is built, so a later AjustaPrazos does not touch a client
// already in use.
std::atomic<int> g_prazoConexao{TPrazosDicom{}.conexao};
std::atomic<int> g_prazoAssociacao{TPrazosDicom{}.associacao};
std::atomic<int> g_prazoMensagem{TPrazosDicom{}.mensagem};

// DCMTK's own log would print to the terminal; every failure reaches the
// caller as a Portuguese reason instead.
void SilenciaLogDcmtk()
{
    static std::once_flag feito;
    // The log setting belongs to the whole process, so it is made once, by the first client built,
    // however many threads build one.
    std::call_once(feito, [] { OFLog::configure(OFLogger::FATAL_LOG_LEVEL); });
}

QString Ponto(const TServidorDicom& s)
{
    return QStringLiteral("%1:%2 (AE \"%3\")").arg(s.host).arg(s.porta).arg(s.aeChamado);
}

QString Detalhe(const OFCondition& c) { return QString::fromLatin1(c.text()); }

// Reason of a failed association request.
QString MotivoAssociacao(const TServidorDicom& s, const OFCondition& c)
{
    // Tells apart the cases a user can act on: refused titles, a service the peer lacks, silence.
    // Other conditions fall to the last line, which carries DCMTK's own text.
    if (c == DUL_ASSOCIATIONREJECTED)
        return QStringLiteral("O servidor %1 recusou a associação.").arg(Ponto(s));
    if (c == NET_EC_NoAcceptablePresentationContexts)
        return QStringLiteral("O servidor %1 não aceitou o serviço pedido.").arg(Ponto(s));
    if (c == DUL_READTIMEOUT || c == DIMSE_NODATAAVAILABLE)
        return QStringLiteral("O servidor %1 não respondeu dentro do prazo.").arg(Ponto(s));
    return QStringLiteral("Não foi possível conectar ao servidor %1 (%2).").arg(Ponto(s), Detalhe(c));
}

QString MotivoMensagem(const TServidorDicom& s, const OFCondition& c)
{
    // Both conditions mean that the deadline passed, one while waiting for a message and one while
    // reading from the connection, so they share one reason.
    if (c == DIMSE_NODATAAVAILABLE || c == DUL_READTIMEOUT)
        return QStringLiteral("O servidor %1 não respondeu dentro do prazo.").arg(Ponto(s));
    return QStringLiteral("A comunicação com o servidor %1 falhou (%2).").arg(Ponto(s), Detalhe(c));
}

// A client with the peer's address, our titles and the deadlines in force
// (or the caller's own).
class TClienteDicom : public DcmSCU {
public:
    // The default argument is evaluated at each construction and so gives the deadlines of that
    // moment. The server is copied, so the caller's object may go away.
    explicit TClienteDicom(const TServidorDicom& s, const TPrazosDicom& p = PegaPrazos()) : m_servidor(s)
    {
        SilenciaLogDcmtk();
        setAETitle(s.aeLocal.toStdString());
        setPeerHostName(s.host.toStdString());
        // The cast keeps only 16 bits: 70000 would become 4464. Associa checks the original number
        // in 'm_servidor' before it connects, so a wrapped port is not used.
        setPeerPort(Uint16(s.porta));
        setPeerAETitle(s.aeChamado.toStdString());
        setConnectionTimeout(p.conexao);
        setACSETimeout(Uint32(p.associacao));
        setDIMSETimeout(Uint32(p.mensagem));
        // The message deadline counts only in this mode; in blocking mode DCMTK would wait for a
        // silent peer without limit.
        setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        // These two are DCMTK globals, not settings of this client: the client built last sets
        // them for the whole process.
        dcmSocketSendTimeout.set(p.mensagem);
        dcmSocketReceiveTimeout.set(p.mensagem);
    }
    ~TClienteDicom() override
    {
        // Reached with an open association when an error is raised between Associa and Libera. The
        // abort ends it at once, so the peer is not left waiting.
        if (isConnected())
            abortAssociation();
    }

    // Must come before Associa, because contexts are agreed only while the association is
    // negotiated. The order of 'sintaxes' is the order in which they are offered.
    void Propoe(const char* sintaxeAbstrata, std::initializer_list<const char*> sintaxes)
    {
        OFList<OFString> ts;
        for (const char* s : sintaxes)
            ts.push_back(s);
        addPresentationContext(sintaxeAbstrata, ts);
    }

    // Raises with the reason when no association results.
    void Associa()
    {
        // Checked before the network is touched, so an incomplete setup gets its own reason and
        // not that of a failed connection.
        if (!m_servidor.Completo())
            throw EDicom(QStringLiteral("O servidor DICOM não está configurado (endereço, porta de 1 a 65535 "
                                        "e os dois AE titles)."));
        OFCondition c = initNetwork();
        if (c.bad())
            throw EDicom(QStringLiteral("Não foi possível preparar a rede (%1).").arg(Detalhe(c)));
        c = negotiateAssociation();
        if (c.bad())
            throw EDicom(MotivoAssociacao(m_servidor, c));
    }

    // The orderly end after success; afterwards the destructor finds no connection and does
    // nothing.
    void Libera()
    {
        if (isConnected())
            releaseAssociation();
    }

    const TServidorDicom& Servidor() const { return m_servidor; }

private:
    TServidorDicom m_servidor;
};

// Responses freed together.
struct TRespostas {
    // The find request allocates the responses and leaves them to the caller. Being freed in a
    // destructor, they also go when an error is raised halfway through the list.
    OFList<QRResponse*> lista;
    ~TRespostas()
    {
        for (QRResponse* r : lista)
            delete r;
    }
};

// The first value of a text attribute, already UTF-8, without padding.
QString Texto(DcmItem& item, const DcmTagKey& tag)
{
    OFString v;
    // A missing attribute and an empty one give the same empty text, so callers cannot tell them
    // apart. DecodificaResposta must have run on the data set first.
    if (item.findAndGetOFString(tag, v).bad())
        return QString();
    return QString::fromUtf8(v.c_str()).trimmed();
}

// A person name's alphabetic group (the part before any "=").
QString NomePessoa(DcmItem& item, const DcmTagKey& tag)
{
    OFString v;
    if (item.findAndGetOFStringArray(tag, v).bad())
        return QString();
    // "A^B=C^D" gives "A^B": the components stay joined by "^", and the ideographic and phonetic
    // groups are dropped.
    return QString::fromUtf8(v.c_str()).section(u'=', 0, 0).trimmed();
}

// Texts to UTF-8 by the answer's Specific Character Set; without one they
// are ISO 8859-1 (Latin-1). A set DCMTK cannot convert is read as Latin-1
// too, rather than losing the item.
void DecodificaResposta(DcmDataset& ds)
{
    // Stays empty when the answer names no set. The array form is needed because a set with code
    // extensions has several values, and the first alone would not describe the texts.
    OFString conjunto;
    ds.findAndGetOFStringArray(DCM_SpecificCharacterSet, conjunto);
    QString origem = QString::fromLatin1(conjunto.c_str()).trimmed();
    if (origem.isEmpty())
        origem = QStringLiteral("ISO_IR 100");
    // Already UTF-8, which is what Texto and NomePessoa expect.
    if (origem == QLatin1String("ISO_IR 192"))
        return;
    // The last argument also updates the Specific Character Set element, so the data set keeps
    // describing its own texts.
    if (ds.convertCharacterSet(origem.toStdString(), "ISO_IR 192", 0, OFTrue).bad())
        ds.convertCharacterSet("ISO_IR 100", "ISO_IR 192", 0, OFTrue);
}

TItemWorklist ItemDaResposta(DcmDataset& ds)
{
    // Must come first: the readers below take every text as UTF-8.
    DecodificaResposta(ds);
    TItemWorklist item;
    item[TItemWorklist::NomePaciente] = NomePessoa(ds, DCM_PatientName);
    item[TItemWorklist::Sexo] = Texto(ds, DCM_PatientSex);
    item[TItemWorklist::DataNascimento] = Texto(ds, DCM_PatientBirthDate);
    item[TItemWorklist::StudyInstanceUID] = Texto(ds, DCM_StudyInstanceUID);
    item[TItemWorklist::IdPaciente] = Texto(ds, DCM_PatientID);
    item[TItemWorklist::AccessionNumber] = Texto(ds, DCM_AccessionNumber);
    item[TItemWorklist::Altura] = Texto(ds, DCM_PatientSize);
    item[TItemWorklist::Peso] = Texto(ds, DCM_PatientWeight);
    // The physician who asked for the procedure is preferred; the referring one stands in when
    // that name is missing or empty.
    QString medico = NomePessoa(ds, DCM_RequestingPhysician);
    if (medico.isEmpty())
        medico = NomePessoa(ds, DCM_ReferringPhysicianName);
    item[TItemWorklist::MedicoSolicitante] = medico;
    item[TItemWorklist::DescricaoProcedimento] = Texto(ds, DCM_RequestedProcedureDescription);
    DcmItem* passo = nullptr;
    // Only the first scheduled step is read. Without one, modality, start date and start time are
    // left unset and the item is still returned.
    if (ds.findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, passo, 0).good() && passo) {
        item[TItemWorklist::Modality] = Texto(*passo, DCM_Modality);
        item[TItemWorklist::DataInicio] = Texto(*passo, DCM_ScheduledProcedureStepStartDate);
        item[TItemWorklist::HoraInicio] = Texto(*passo, DCM_ScheduledProcedureStepStartTime);
    }
    return item;
}

// Matching keys and the attributes to return.
void MontaConsulta(DcmDataset& q, const QString& modalidade, const QString& data, const QString& accession)
{
    // A Code String: peers refuse one in lower case.
    const QString modality = CodigoDicom(modalidade);
    // Only the modality and the accession number can bring in letters outside ASCII; the remaining
    // keys are empty, apart from the date.
    const QString conjunto = ConjuntoCaracteresPara({modality, accession});
    // Plain ASCII needs no declared set, so the element then goes empty. One character above 0x7F
    // in either text is enough to declare the set.
    const bool ascii = [&] {
        for (const QString& t : {modality, accession})
            for (const QChar c : t)
                if (c.unicode() > 0x7F)
                    return false;
        return true;
    }();
    // Left without a value, a key restricts nothing and only asks the peer to return that
    // attribute. Empty arguments of MontaConsulta therefore widen the search.
    auto poe = [&](DcmItem& item, const DcmTagKey& tag, const QString& valor = QString()) {
        item.putAndInsertString(tag, CodificaTexto(valor, conjunto).constData());
    };
    poe(q, DCM_SpecificCharacterSet, ascii ? QString() : conjunto);
    poe(q, DCM_PatientName);
    poe(q, DCM_PatientSex);
    poe(q, DCM_PatientBirthDate);
    poe(q, DCM_StudyInstanceUID);
    poe(q, DCM_PatientID);
    poe(q, DCM_AccessionNumber, accession);
    poe(q, DCM_PatientSize);
    poe(q, DCM_PatientWeight);
    poe(q, DCM_RequestingPhysician);
    poe(q, DCM_ReferringPhysicianName);
    poe(q, DCM_RequestedProcedureDescription);
    DcmItem* passo = nullptr;
    // In the worklist model modality and start belong to the scheduled step, so they go inside
    // this sequence's item; at the top level they would not work as matching keys. The item
    // belongs to 'q'.
    q.findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, passo);
    poe(*passo, DCM_Modality, modality);
    poe(*passo, DCM_ScheduledProcedureStepStartDate, data);
    poe(*passo, DCM_ScheduledProcedureStepStartTime);
}

// Four digits padded with zeros, the prefix in capitals as well: 0x0110 gives "0X0110" and 0xA700
// gives "0XA700".
QString TextoStatus(Uint16 status) { return QStringLiteral("0x%1").arg(status, 4, 16, QLatin1Char('0')).toUpper(); }

// What a file to send is: its SOP class and instance and transfer syntax.
struct TObjetoEnvio {
    QString arquivo;
    std::string classe, instancia, sintaxe;
};

TObjetoEnvio LeObjeto(const QString& arquivo)
{
    DcmFileFormat ff;
    // Reads the meta header only: it holds what the negotiation needs, and the pixel data or the
    // PDF need not be loaded. The file is read again when it is sent.
    if (ff.loadFile(OFFilename(arquivo.toLocal8Bit().constData()), EXS_Unknown, EGL_noChange, DCM_MaxReadLength,
                    ERM_metaOnly)
            .bad())
        throw EDicom(QStringLiteral("Não foi possível ler o objeto DICOM \"%1\".").arg(arquivo));
    TObjetoEnvio o{arquivo, {}, {}, {}};
    OFString v;
    DcmMetaInfo* meta = ff.getMetaInfo();
    if (meta->findAndGetOFString(DCM_MediaStorageSOPClassUID, v).good())
        o.classe = v;
    if (meta->findAndGetOFString(DCM_MediaStorageSOPInstanceUID, v).good())
        o.instancia = v;
    if (meta->findAndGetOFString(DCM_TransferSyntaxUID, v).good())
        o.sintaxe = v;
    // Class and transfer syntax make up the presentation context; without either there is nothing
    // to propose for this object.
    if (o.classe.empty() || o.sintaxe.empty())
        throw EDicom(QStringLiteral("O arquivo \"%1\" não é um objeto DICOM completo.").arg(arquivo));
    return o;
}

bool SemCompressao(const std::string& ts)
{
    // Any other syntax, the deflated one included, counts as compressed and is offered only as it
    // is.
    return ts == UID_LittleEndianExplicitTransferSyntax || ts == UID_LittleEndianImplicitTransferSyntax
        || ts == UID_BigEndianExplicitTransferSyntax;
}

} // namespace

// The text is kept as UTF-8, so accented letters in the reasons survive in what().
EDicom::EDicom(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}

bool TServidorDicom::Completo() const
{
    return !host.trimmed().isEmpty() && porta >= 1 && porta <= 65535 && !aeLocal.trimmed().isEmpty()
        && !aeChamado.trimmed().isEmpty();
}

// The three are read one by one; a change made at the same time may give a mix of old and new
// deadlines.
TPrazosDicom PegaPrazos() { return {g_prazoConexao.load(), g_prazoAssociacao.load(), g_prazoMensagem.load()}; }

void AjustaPrazos(const TPrazosDicom& prazos)
{
    // Nothing below 1 is kept: 0 or a negative number becomes 1, so no deadline can be switched
    // off this way.
    g_prazoConexao = qMax(prazos.conexao, 1);
    g_prazoAssociacao = qMax(prazos.associacao, 1);
    g_prazoMensagem = qMax(prazos.mensagem, 1);
}

int vltDcmEchoServer(const QString& host, int porta, const QString& aeLocal, const QString& aeChamado,
                     QString* motivo)
{
    return vltDcmEchoServer({host, porta, aeLocal, aeChamado}, PegaPrazos(), motivo);
}

int vltDcmEchoServer(const TServidorDicom& servidor, const TPrazosDicom& prazos, QString* motivo)
{
    // Failures become a return value here, unlike the query and the store, which raise: 0 means
    // the peer answered, 1 that it did not, with the reason in 'motivo' if one was passed. On
    // success 'motivo' is left as it was.
    try {
        TClienteDicom scu(servidor, prazos);
        scu.Propoe(UID_VerificationSOPClass,
                   {UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax});
        scu.Associa();
        // Context 0 lets DCMTK look up the accepted verification context itself.
        const OFCondition c = scu.sendECHORequest(0);
        if (c.bad())
            throw EDicom(MotivoMensagem(scu.Servidor(), c));
        scu.Libera();
        return 0;
    } catch (const EDicom& e) {
        if (motivo)
            *motivo = e.Motivo();
        return 1;
    }
}

QList<TItemWorklist> vltDcmWorklist(const TServidorDicom& servidor, const QString& modality, const QString& data,
                                    const QString& accessionNumber)
{
    TClienteDicom scu(servidor);
    scu.Propoe(UID_FINDModalityWorklistInformationModel,
               {UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax});
    scu.Associa();
    // The empty syntax accepts whichever of the two proposed ones the peer chose.
    const T_ASC_PresentationContextID pc = scu.findPresentationContextID(UID_FINDModalityWorklistInformationModel, "");
    if (pc == 0)
        throw EDicom(QStringLiteral("O servidor %1 não aceitou a consulta de worklist.").arg(Ponto(servidor)));
    DcmDataset consulta;
    MontaConsulta(consulta, modality, data, accessionNumber);
    // Declared before the request so that responses already received are freed even when the
    // request fails.
    TRespostas respostas;
    const OFCondition c = scu.sendFINDRequest(pc, &consulta, &respostas.lista);
    if (c.bad())
        throw EDicom(MotivoMensagem(servidor, c));
    QList<TItemWorklist> itens;
    // Pending responses carry one item each, and the final one carries the outcome. The list
    // counts as complete only after a success status; a failure status raises and drops the items
    // gathered so far.
    bool concluida = false;
    for (QRResponse* r : respostas.lista) {
        if (DICOM_PENDING_STATUS(r->m_status)) {
            if (r->m_dataset)
                itens.append(ItemDaResposta(*r->m_dataset));
        } else if (DICOM_SUCCESS_STATUS(r->m_status)) {
            concluida = true;
        } else {
            throw EDicom(QStringLiteral("O servidor %1 encerrou a consulta com o status de falha %2.")
                             .arg(Ponto(servidor), TextoStatus(r->m_status)));
        }
    }
    // The responses ended without a final status, so the items may be only part of the worklist.
    if (!concluida)
        throw EDicom(QStringLiteral("O servidor %1 não concluiu a consulta.").arg(Ponto(servidor)));
    scu.Libera();
    return itens;
}

void vltDcmSendFile(const QStringList& arquivos, const TServidorDicom& servidor)
{
    if (arquivos.isEmpty())
        throw EDicom(QStringLiteral("Nenhum objeto DICOM para enviar."));
    // All headers are read before connecting: an unreadable file stops the sending before anything
    // reaches the peer, and the contexts can only be proposed once all classes and syntaxes are
    // known.
    std::vector<TObjetoEnvio> objetos;
    for (const QString& a : arquivos)
        objetos.push_back(LeObjeto(a));

    TClienteDicom scu(servidor);
    // One context per SOP class and kind of transfer syntax: compressed
    // objects go as they are (nothing is decoded or re-encoded), the
    // others in any uncompressed syntax the peer prefers.
    std::vector<std::pair<std::string, std::string>> propostos;
    for (const TObjetoEnvio& o : objetos) {
        // The empty key stands for all uncompressed syntaxes. Three pages of one class in the same
        // JPEG syntax give one context; an explicit and an implicit object of one class also share
        // one.
        const std::string chave = SemCompressao(o.sintaxe) ? std::string() : o.sintaxe;
        if (std::find(propostos.begin(), propostos.end(), std::make_pair(o.classe, chave)) != propostos.end())
            continue;
        propostos.emplace_back(o.classe, chave);
        OFList<OFString> ts;
        if (chave.empty()) {
            // The object's own syntax goes first, then those of the two little endian ones not yet
            // listed: an explicit object offers explicit, then implicit.
            ts.push_back(o.sintaxe);
            for (const char* s : {UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax})
                if (o.sintaxe != s)
                    ts.push_back(s);
        } else {
            ts.push_back(o.sintaxe);
        }
        scu.addPresentationContext(o.classe, ts);
    }
    // Lets DCMTK rewrite an uncompressed object in the syntax agreed with the peer. Without it, an
    // object whose own syntax was not chosen could not go through the context found below.
    scu.setDatasetConversionMode(OFTrue);
    scu.Associa();

    // Every object must have its context before the first is sent: a
    // refused one must not leave part of the report stored.
    std::vector<T_ASC_PresentationContextID> contextos;
    for (const TObjetoEnvio& o : objetos) {
        // An exact match goes first. Only an uncompressed object may fall back to another context
        // of its class, since it can be converted without loss; a compressed one would have to be
        // decoded.
        T_ASC_PresentationContextID pc = scu.findPresentationContextID(o.classe, o.sintaxe);
        if (pc == 0 && SemCompressao(o.sintaxe))
            pc = scu.findAnyPresentationContextID(o.classe, o.sintaxe);
        if (pc == 0)
            throw EDicom(QStringLiteral("O servidor %1 não aceitou o objeto \"%2\" (classe %3, sintaxe de "
                                        "transferência %4).")
                             .arg(Ponto(servidor), QFileInfo(o.arquivo).fileName(),
                                  QString::fromStdString(o.classe), QString::fromStdString(o.sintaxe)));
        // Kept in the order of 'objetos', so one index serves both lists in the sending loop.
        contextos.push_back(pc);
    }
    for (size_t i = 0; i < objetos.size(); ++i) {
        const TObjetoEnvio& o = objetos[i];
        Uint16 status = 0;
        const OFCondition c =
            scu.sendSTORERequest(contextos[i], OFFilename(o.arquivo.toLocal8Bit().constData()), nullptr, status);
        if (c.bad())
            throw EDicom(MotivoMensagem(servidor, c));
        // The request can succeed while the peer refuses the object, so the status is checked
        // apart. A warning such as 0xB000 means that the object was stored, perhaps with changes,
        // and counts as success.
        if (!DICOM_SUCCESS_STATUS(status) && !DICOM_WARNING_STATUS(status))
            throw EDicom(QStringLiteral("O servidor %1 não armazenou o objeto \"%2\" (status %3).")
                             .arg(Ponto(servidor), QFileInfo(o.arquivo).fileName(), TextoStatus(status)));
    }
    scu.Libera();
}

void EnviaArquivosRelatorio(const QStringList& arquivos, bool pdf, const TAtributosDicom& atributos,
                            const QString& raizUID, const TServidorDicom& servidor, QStringList& dcm)
{
    // Turns the report's files into objects beside them and sends them over one association.
    // Nothing is sent until every file has been converted.
    if (arquivos.isEmpty())
        throw EDicom(QStringLiteral("O relatório não tem páginas para enviar."));
    if (pdf) {
        // A PDF report is one file, so only the first entry is used. Each path is added to 'dcm'
        // as soon as its object exists, so the caller knows which files were made even if a later
        // step raises.
        dcm.append(vltDcmPdf2Dcm(arquivos.first(), atributos, raizUID));
    } else {
        // Pages must be in reading order. The first (i = 0) is instance 1 and opens the series;
        // the third (i = 2) is instance 3 and takes the series from dcm.last(), the object of page
        // 2.
        for (int i = 0; i < arquivos.size(); ++i)
            dcm.append(vltDcmJpg2Dcm(arquivos.at(i), atributos, i + 1, i > 0, i > 0 ? dcm.last() : QString(),
                                     raizUID));
    }
    // Sends everything 'dcm' holds, including paths that were in it at the start, so the caller
    // should pass it empty.
    vltDcmSendFile(dcm, servidor);
}

} // namespace dicom
