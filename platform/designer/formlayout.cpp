/*
 * Turns a TFormLayout into versioned JSON and back, and reads and writes it as a file. Writing
 * builds a root object with the version, window, area and a controls array, then saves it through
 * QSaveFile. Reading parses the text, checks the version and the controls array, then converts
 * each control. Every reading failure throws ELayoutFile through Refuse with the file named, so
 * one bad control refuses the whole file. The property filter kProperties applies in both
 * directions.
 */
#include "platform/designer/formlayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Only properties named here are written or read back. Any other entry in a control's map is
// dropped without an error, whichever way the data goes.
const QStringList kProperties = {QStringLiteral("text"),       QStringLiteral("hint"),
                                 QStringLiteral("font"),       QStringLiteral("color"),
                                 QStringLiteral("background"), QStringLiteral("alignment"),
                                 QStringLiteral("visible"),    QStringLiteral("shape"),
                                 QStringLiteral("pages"),      QStringLiteral("items")};

// The message names the file with the platform's separators. Failures while writing use their own
// wording in WriteFormLayout.
[[noreturn]] void Refuse(const QString& source, const QString& why) {
    throw ELayoutFile(QStringLiteral("The screen layout file %1 cannot be used: %2")
                          .arg(QDir::toNativeSeparators(source), why)
                          .toStdString());
}

QJsonObject ControlToJson(const TDesignedControl& c) {
    QJsonObject o;
    o[QStringLiteral("name")] = c.Name;
    o[QStringLiteral("kind")] = c.Kind;
    o[QStringLiteral("parent")] = c.Parent;
    // Written as four numbers, x, y, width and height. Reading insists on exactly four numeric
    // entries.
    o[QStringLiteral("geometry")] =
        QJsonArray{c.Geometry.x(), c.Geometry.y(), c.Geometry.width(), c.Geometry.height()};
    o[QStringLiteral("order")] = c.Order;
    // The key is written only when the control is added. A missing key reads back as false.
    if (c.Added) o[QStringLiteral("added")] = true;
    QJsonObject properties;
    for (auto it = c.Properties.cbegin(); it != c.Properties.cend(); ++it)
        if (kProperties.contains(it.key()))
            properties[it.key()] = QJsonValue::fromVariant(it.value());
    if (!properties.isEmpty()) o[QStringLiteral("properties")] = properties;
    if (!c.DataSet.isEmpty()) o[QStringLiteral("dataSet")] = c.DataSet;
    if (!c.Field.isEmpty()) o[QStringLiteral("field")] = c.Field;
    if (!c.Picture.isEmpty())
        o[QStringLiteral("picture")] = QString::fromLatin1(c.Picture.toBase64());
    return o;
}

TDesignedControl ControlFromJson(const QJsonValue& value, const QString& source) {
    // Name and geometry are required. Every other member falls back to an empty string, 0 or false
    // when its key is missing.
    if (!value.isObject()) Refuse(source, QStringLiteral("a control is not an object"));
    const QJsonObject o = value.toObject();
    TDesignedControl c;
    c.Name = o.value(QStringLiteral("name")).toString();
    c.Kind = o.value(QStringLiteral("kind")).toString();
    c.Parent = o.value(QStringLiteral("parent")).toString();
    const QJsonArray g = o.value(QStringLiteral("geometry")).toArray();
    if (c.Name.isEmpty() || g.size() != 4)
        Refuse(source, QStringLiteral("a control has no name or geometry"));
    for (const QJsonValue& v : g)
        if (!v.isDouble()) Refuse(source, QStringLiteral("a geometry is not numeric"));
    c.Geometry = QRect(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
    c.Order = o.value(QStringLiteral("order")).toInt();
    c.Added = o.value(QStringLiteral("added")).toBool();
    const QJsonObject properties = o.value(QStringLiteral("properties")).toObject();
    // Unknown property names are skipped rather than refused.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        if (kProperties.contains(it.key())) c.Properties.insert(it.key(), it.value().toVariant());
    c.DataSet = o.value(QStringLiteral("dataSet")).toString();
    c.Field = o.value(QStringLiteral("field")).toString();
    const QString picture = o.value(QStringLiteral("picture")).toString();
    if (!picture.isEmpty()) {
        auto decoded = QByteArray::fromBase64Encoding(picture.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        // With AbortOnBase64DecodingErrors, any character outside base64 makes the decoding fail,
        // and the whole file is refused.
        if (!decoded) Refuse(source, QStringLiteral("a picture is damaged"));
        c.Picture = *decoded;
    }
    return c;
}

}  // namespace

// Linear search in list order. With duplicate names the first control wins, and nullptr means no
// match.
const TDesignedControl* TFormLayout::Find(const QString& name) const {
    for (const TDesignedControl& c : Controls)
        if (c.Name == name) return &c;
    return nullptr;
}

QByteArray FormLayoutToJson(const TFormLayout& layout) {
    QJsonObject root;
    // Always written as the current version. Reading accepts 1 up to this value.
    root[QStringLiteral("version")] = TFormLayout::CurrentVersion;
    root[QStringLiteral("window")] = layout.Window;
    root[QStringLiteral("area")] = layout.Area;
    QJsonArray controls;
    for (const TDesignedControl& c : layout.Controls) controls.append(ControlToJson(c));
    root[QStringLiteral("controls")] = controls;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

TFormLayout FormLayoutFromJson(const QByteArray& json, const QString& source) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Refuses text that is not JSON, and a document whose top level is an array rather than an
    // object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        Refuse(source, QStringLiteral("it is damaged"));
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(QStringLiteral("version"));
    // The version must be a number of at least 1. A missing version, or one given as text such as
    // "1", is refused.
    if (!version.isDouble() || version.toInt() < 1)
        Refuse(source, QStringLiteral("it has no version"));
    if (version.toInt() > TFormLayout::CurrentVersion)
        Refuse(source, QStringLiteral("it was written by a newer version"));
    if (!root.value(QStringLiteral("controls")).isArray())
        Refuse(source, QStringLiteral("it lists no controls"));
    TFormLayout layout;
    layout.Window = root.value(QStringLiteral("window")).toString();
    layout.Area = root.value(QStringLiteral("area")).toString();
    // Controls keep their file order, which ApplyLayout relies on to create parents before their
    // children.
    for (const QJsonValue& v : root.value(QStringLiteral("controls")).toArray())
        layout.Controls << ControlFromJson(v, source);
    return layout;
}

TFormLayout ReadFormLayout(const QString& fileName) {
    QFile file(fileName);
    // The reason given is Qt's own error text for the open.
    if (!file.open(QIODevice::ReadOnly)) Refuse(fileName, file.errorString());
    return FormLayoutFromJson(file.readAll(), fileName);
}

void WriteFormLayout(const QString& fileName, const TFormLayout& layout) {
    const auto fail = [&](const QString& why) {
        throw ELayoutFile(QStringLiteral("The screen layout file %1 cannot be written: %2")
                              .arg(QDir::toNativeSeparators(fileName), why)
                              .toStdString());
    };
    const QFileInfo info(fileName);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath())) fail(QStringLiteral("its folder cannot be made"));
    // QSaveFile writes to a temporary file and replaces the target only on commit. A throw before
    // commit leaves the old layout untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    const QByteArray json = FormLayoutToJson(layout);
    // A short write counts as a failure.
    if (file.write(json) != json.size()) fail(file.errorString());
    if (!file.commit()) fail(file.errorString());
}
