#include "idl/CloudService.h"
#include "mrvlite/cloud/thriftbuffer.h"
#include "support/testing.h"

using namespace apache::thrift::protocol;
using namespace qlx::sorn;
using testing::ElementsAreArray;

namespace {

/// One field of a record as it is on the wire.
struct Field
{
    int16_t id;
    TType type;
    std::string value;
};

template<typename Record>
std::string bytesOf(const Record &record)
{
    const ThriftBuffer buffer;
    record.write(buffer.protocol().get());
    return buffer.bytes();
}

std::vector<Field> fieldsOf(const std::string &bytes)
{
    const ThriftBuffer buffer(bytes);
    TProtocol &protocol = *buffer.protocol();
    std::string name;
    protocol.readStructBegin(name);
    std::vector<Field> fields;
    Field field{};
    while (protocol.readFieldBegin(name, field.type, field.id), field.type != T_STOP) {
        const std::string rest = buffer.bytes();
        protocol.skip(field.type);
        field.value = rest.substr(0, rest.size() - buffer.bytes().size());
        fields.push_back(field);
    }
    return fields;
}

std::string bigEndian(uint32_t value, int size)
{
    std::string bytes;
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes += char(value >> shift);
    return bytes;
}

std::string recordOf(const std::vector<Field> &fields)
{
    std::string bytes;
    for (const Field &field : fields)
        bytes += char(field.type) + bigEndian(field.id, 2) + field.value;
    return bytes + char(T_STOP);
}

std::string listOf(const std::string &record, int count)
{
    std::string bytes = char(T_STRUCT) + bigEndian(count, 4);
    for (int index = 0; index < count; ++index)
        bytes += record;
    return bytes;
}

std::vector<Field> without(std::vector<Field> fields, int16_t id)
{
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [id](const Field &field) { return field.id == id; }),
                 fields.end());
    return fields;
}

template<typename Record>
Record read(const std::string &bytes)
{
    Record record;
    record.read(ThriftBuffer(bytes).protocol().get());
    return record;
}

template<typename Record>
TProtocolException::TProtocolExceptionType readFailure(const std::string &bytes)
{
    try {
        read<Record>(bytes);
    } catch (const TProtocolException &error) {
        return error.getType();
    }
    ADD_FAILURE() << "read";
    return TProtocolException::UNKNOWN;
}

/// The id and type of each field on the wire, in the order written.
std::vector<std::pair<int16_t, TType>> layoutOf(const std::string &bytes)
{
    std::vector<std::pair<int16_t, TType>> layout;
    for (const Field &field : fieldsOf(bytes))
        layout.emplace_back(field.id, field.type);
    return layout;
}

/// Ids counted from 1.
std::vector<std::pair<int16_t, TType>> numbered(const std::vector<TType> &types)
{
    std::vector<std::pair<int16_t, TType>> layout;
    layout.reserve(types.size());
    for (const TType type : types)
        layout.emplace_back(int16_t(layout.size() + 1), type);
    return layout;
}

/// A GroupInfo with nothing but its required fields, all empty.
std::string smallestGroup()
{
    std::vector<Field> fields = fieldsOf(bytesOf(GroupInfo()));
    fields.resize(9);
    return recordOf(fields);
}

} // namespace

TEST(CloudRecords, WriteEveryFieldWithItsIdAndType)
{
    constexpr TType S = T_STRING, B = T_BOOL, I = T_I32, L = T_I64, R = T_STRUCT, M = T_MAP;
    const std::pair<std::string, std::vector<TType>> records[] = {
        {bytesOf(CloudItem()), {S,        S, S, L, S,      S, S, S, L, L, S, B, I, S, I,
                                T_DOUBLE, R, S, S, T_LIST, I, B, L, B, S, S, S, S, L, M}},
        {bytesOf(UserAcl()), {B, B, B, B, B, B, B, B, B, B, B, B, M}},
        {bytesOf(GroupInfo()), {I, S, L, L, S, S, S, S, S, R, L, B, S, S, S, S, M}},
        {bytesOf(GetInfoListArg()), {S, S, S, I, I, B, B, M}},
        {bytesOf(GetInfoListResult()), {I, S, T_LIST, T_LIST, M}},
    };
    for (const auto &[bytes, types] : records)
        EXPECT_THAT(layoutOf(bytes), ElementsAreArray(numbered(types)));
}

TEST(CloudRecords, StartWithTheirDefaults)
{
    const CloudItem item;
    EXPECT_EQ(item.progress, -1);
    EXPECT_TRUE(item.__isset.virtualType && item.__isset.autoUpdate && item.__isset.cloudVersion
                && item.__isset.syncFolder && item.__isset.shareCTime);
    EXPECT_FALSE(item.__isset.fileId || item.__isset.category || item.__isset.extraParam);

    const GetInfoListArg query;
    EXPECT_EQ(std::tie(query.filter, query.depth, query.needSync, query.usedV5),
              std::make_tuple(0, 1, true, false));
    EXPECT_TRUE(query.__isset.needSync && query.__isset.usedV5);
    EXPECT_FALSE(query.__isset.extraParam);
    EXPECT_TRUE(GroupInfo().__isset.autoUpdate);
}

TEST(CloudRecords, ReadingSkipsMismatchesButNeedsEveryRequiredField)
{
    CloudItem sent;
    sent.progress = 5;
    const std::vector<Field> item = fieldsOf(bytesOf(sent));
    EXPECT_EQ(read<CloudItem>(recordOf(item)).progress, 5);

    std::vector<Field> numericFileId = without(item, 18);
    numericFileId.push_back({18, T_I32, bigEndian(7, 4)});
    const auto odd = read<CloudItem>(recordOf(numericFileId));
    EXPECT_TRUE(odd.fileId.empty());
    EXPECT_FALSE(odd.__isset.fileId);

    const std::string withoutProgress = recordOf(without(item, 15));
    EXPECT_EQ(readFailure<CloudItem>(withoutProgress), TProtocolException::INVALID_DATA);
    std::vector<Field> result = fieldsOf(bytesOf(GetInfoListResult()));
    result[2].value = listOf(withoutProgress, 1);
    EXPECT_EQ(readFailure<GetInfoListResult>(recordOf(result)), TProtocolException::INVALID_DATA);

    const auto group = read<GroupInfo>(recordOf(without(fieldsOf(bytesOf(GroupInfo())), 10)));
    EXPECT_FALSE(group.__isset.userAcl);
    EXPECT_EQ(group.userAcl, UserAcl());
}

TEST(CloudRecords, AListCannotAnnounceMoreRecordsThanItsBytesHold)
{
    ASSERT_EQ(smallestGroup().size(), ThriftBuffer::kSmallestListedRecord);
    std::vector<Field> answer = fieldsOf(bytesOf(GetGroupInfoListResult()));
    answer[1].value = listOf(smallestGroup(), 2000);
    EXPECT_EQ(read<GetGroupInfoListResult>(recordOf(answer)).groupInfos.size(), 2000);

    // Room for this many records would take hundreds of times the answer's size, whatever type
    // the list claims for them, be it none.
    for (const TType claimed : {T_STRUCT, T_STOP}) {
        answer[1].value = char(claimed) + bigEndian(5000, 4) + std::string(5000, char(T_STOP));
        EXPECT_EQ(readFailure<GetGroupInfoListResult>(recordOf(answer)),
                  TProtocolException::SIZE_LIMIT);
    }
}
