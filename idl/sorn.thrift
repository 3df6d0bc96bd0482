// The records and calls of the suite's cloud service. Texts are UTF-8; a `state` of 0 is success.

namespace cpp qlx.sorn

/** The rights on an item or a group. */
struct UserAcl {
    1: required bool bRead
    2: required bool bNewEmpty
    3: required bool bUpload
    4: required bool bUpdate
    5: required bool bRename
    6: required bool bMove
    7: required bool bCopy
    8: required bool bShare
    9: required bool bRemove
    10: required bool bDownload
    11: required bool bHistory
    12: required bool bSecret
    13: map<string, string> extraParam
}

/** A file or a folder. A folder is listed by its `id`; a file is opened by its `fileId`. */
struct CloudItem {
    1: required string groupId
    2: required string parentId
    3: required string id
    4: required i64 size
    5: required string name
    6: required string type
    7: required string creator
    8: required string modifier
    9: required i64 ctime
    10: required i64 mtime
    11: required string cache
    12: required bool deleted
    13: required i32 fileState
    14: required string taskId
    15: required i32 progress = -1
    16: required double averageSpeed
    17: required UserAcl userAcl
    18: string fileId
    19: string tipDescribe
    20: list<string> category
    21: i32 virtualType = 0
    22: bool autoUpdate = false
    23: i64 cloudVersion = 0
    24: bool syncFolder = false
    25: string linkGroupId
    26: string originType
    27: string roamingPath
    28: string companyId
    29: i64 shareCTime = 0
    30: map<string, string> extraParam
}

/** One group of a user's cloud storage. */
struct GroupInfo {
    1: required i32 state
    2: required string id
    3: required i64 ctime
    4: required i64 mtime
    5: required string name
    6: required string creator
    7: required string type
    8: required string cache
    9: required string userRole
    10: UserAcl userAcl
    11: i64 member_count
    12: bool autoUpdate = false
    13: string creator_id
    14: string creator_avatar
    15: string companyId
    16: string linkFolderId
    17: map<string, string> extraParam
}

struct GetGroupInfoListResult {
    1: required i32 state
    2: required list<GroupInfo> groupInfos
}

/** The `parentId` of a group's top level is "0". */
struct GetInfoListArg {
    1: required string userId
    2: required string groupId
    3: required string parentId
    4: required i32 filter = 0
    5: required i32 depth = 1
    6: bool needSync = true
    7: bool usedV5 = false
    8: map<string, string> extraParam
}

struct GetInfoListResult {
    1: required i32 state
    2: required string userId
    3: required list<CloudItem> itemInfos
    4: list<CloudItem> virtualItemInfos
    5: map<string, string> extraParam
}

// The results of the service's other calls, which the store does not make.

struct SornIpcResult {
    1: required i32 state
}

struct RemoveResult {
    1: required i32 state
}

struct DownloadCloudFilesExResult {
    1: required i32 state
}

struct KRpcResponse {
    1: required i32 state
}

service CloudService {
    GetGroupInfoListResult getGroupInfoList(1: string userId)
    GetInfoListResult getInfoList(1: GetInfoListArg arg)
}
