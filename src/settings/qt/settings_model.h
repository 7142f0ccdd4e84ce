#pragma once
// The settings as the windows see them: typed reads and writes of the options declared in
// settings_keys.h, and a signal when one changes, so that a page, a dialog and the window that
// acts on an option all follow the same value instead of reading each other's widgets.
#include "settings/settings_keys.h"

#include <QObject>
#include <QString>
#include <type_traits>
#include <utility>

namespace huebench {

class TSettingsModel : public QObject {
    Q_OBJECT
public:
    explicit TSettingsModel(TMyIniFile& store, QObject* parent = nullptr) : QObject(parent), store_(store) {}

    TMyIniFile& Store() { return store_; }
    const TMyIniFile& Store() const { return store_; }

    bool Get(const TBoolSetting& s) const { return ReadSetting(store_, s); }
    std::int32_t Get(const TIntegerSetting& s) const { return ReadSetting(store_, s); }
    std::string Get(const TStringSetting& s) const { return ReadSetting(store_, s); }

    // Writes the value and tells the listeners when it differs from the stored one. A value is
    // written even when it equals the stored one: a missing key becomes explicit, so it survives
    // a later change of the default. False when the store could not keep it.
    bool Set(const TBoolSetting& s, bool value) { return Put(s, value); }
    bool Set(const TIntegerSetting& s, std::int32_t value) { return Put(s, std::clamp(value, s.Min, s.Max)); }
    bool Set(const TStringSetting& s, std::string_view value) { return Put(s, std::string(value)); }

    // Calls onChange(newValue) on context's thread whenever s changes through this model.
    template <class S, class F> QMetaObject::Connection Watch(const S& s, const QObject* context, F onChange)
    {
        const QString name = Name(s);
        return connect(this, &TSettingsModel::Changed, context, [this, &s, name, onChange](const QString& changed) {
            if (changed == name)
                onChange(Get(s));
        });
    }

    template <class S> static QString Name(const S& s)
    {
        return QLatin1String(s.Section) + QLatin1Char('/') + QLatin1String(s.Key);
    }

signals:
    // "Section/Key" of the option that changed.
    void Changed(const QString& name);

private:
    template <class S, class V> bool Put(const S& s, V value)
    {
        const bool changed = Get(s) != value;
        const bool written = WriteSetting(store_, s, value);
        if (changed)
            emit Changed(Name(s));
        return written;
    }

    TMyIniFile& store_;
};

}  // namespace huebench
