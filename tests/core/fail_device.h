#pragma once

#include <QIODevice>

#include <algorithm>

// A device that takes the first `room` bytes and then refuses every write, as a full disk does.
class FailDevice : public QIODevice
{
public:
    explicit FailDevice(qint64 room = 0)
        : m_room(room)
    {
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = std::min(size, m_room);
        written.append(data, taken);
        m_room -= taken;
        return taken;
    }

public:
    QByteArray written; // what reached the device before it was full

private:
    qint64 m_room;
};
